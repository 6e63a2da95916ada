#include "platform/core/Coroutine.hpp"

#include <exception>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"

namespace bq {
namespace {

constexpr std::size_t kGrain = 64; // bytes: frames are kept in lists by size rounded up to this
constexpr std::size_t kLists = 32; // frames above kGrain * kLists bytes go straight to the heap
constexpr std::size_t kKeptPerList = 32;

// Sequences run on the main thread only.
bool g_listsGone = false; // a frame freed during the program's exit goes to the heap

struct FrameLists {
    std::vector<void*> lists[kLists];
    ~FrameLists() {
        for (auto& l : lists)
            for (void* f : l)
                ::operator delete(f);
        g_listsGone = true;
    }
};

std::vector<void*>& freeFrames(std::size_t list) {
    static FrameLists all;
    return all.lists[list];
}

} // namespace

void* Task::promise_type::operator new(std::size_t size) {
    const std::size_t list = (size + kGrain - 1) / kGrain, bytes = list * kGrain;
    if (list >= kLists || g_listsGone) return ::operator new(bytes);
    std::vector<void*>& frames = freeFrames(list);
    if (frames.empty()) return ::operator new(bytes);
    void* f = frames.back();
    frames.pop_back();
    return f;
}

void Task::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t list = (size + kGrain - 1) / kGrain;
    if (list >= kLists || g_listsGone) {
        ::operator delete(frame);
        return;
    }
    std::vector<void*>& frames = freeFrames(list);
    if (frames.size() >= kKeptPerList) {
        ::operator delete(frame);
        return;
    }
    frames.reserve(kKeptPerList); // once: handing a frame back never allocates after that
    frames.push_back(frame);
}

std::coroutine_handle<>
Task::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.parent && !(p.root && p.root->done)) {
        // Hand control back to the awaiting task; it destroys this frame when its Task temporary dies.
        if (p.root) p.root->leaf = p.parent;
        return p.parent;
    }
    if (p.root) p.root->done = true;
    return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error("timed sequence stopped by an exception: ", e.what());
    } catch (...) {
        Log::error("timed sequence stopped by an unknown exception");
    }
    if (root) root->done = true;
}

std::coroutine_handle<> Task::await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
    promise_type& child = handle_.promise();
    child.parent = awaiting;
    child.root = awaiting.promise().root;
    if (child.root) child.root->leaf = handle_;
    return handle_;
}

WaitForSeconds::WaitForSeconds(float seconds) {
    wait.kind = CoroutineWait::Kind::Seconds;
    wait.until = Time::clock().time + seconds;
}

WaitForSecondsRealtime::WaitForSecondsRealtime(float seconds) {
    wait.kind = CoroutineWait::Kind::RealSeconds;
    wait.until = Time::clock().unscaledTime + seconds;
}

WaitUntil::WaitUntil(std::function<bool()> predicate) {
    wait.kind = CoroutineWait::Kind::Until;
    wait.predicate = std::move(predicate);
}

NextFrame::NextFrame() { wait.kind = CoroutineWait::Kind::NextFrame; }

} // namespace bq
