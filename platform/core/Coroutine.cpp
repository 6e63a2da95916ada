#include "platform/core/Coroutine.hpp"

#include <exception>

#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"

namespace bq {

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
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
