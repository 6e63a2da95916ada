#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace bq {

/// Identifies a running timed sequence; 0 means none.
using CoroutineId = std::uint64_t;

/// What a suspended sequence waits for. Scaled waits stop while the time scale is 0;
/// real-time waits, next-frame and wait-until go on (a paused menu still animates).
struct CoroutineWait {
    enum class Kind { NextFrame, Seconds, RealSeconds, Until };
    Kind kind = Kind::NextFrame;
    double until = 0; // clock value at which a timed wait ends
    std::function<bool()> predicate;
};

/// A timed sequence: a C++20 coroutine that a component starts with `startCoroutine`.
/// Inside, `co_await WaitForSeconds{1.5f}`, `WaitForSecondsRealtime{0.5f}`,
/// `WaitUntil{[]{...}}`, `NextFrame{}` or another `Task` (which runs to its end first).
class Task {
public:
    struct Root; // the runner's record of the sequence: its innermost running task and wait

    struct promise_type {
        Root* root = nullptr;
        std::coroutine_handle<promise_type> parent;

        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // Frames come from lists of freed ones by size, so starting a sequence in a steady frame
        // does not reach the heap once as many have run at once before.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    struct Root {
        std::coroutine_handle<promise_type> leaf; // the innermost task that is suspended
        CoroutineWait wait;
        bool done = false;
    };

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Task() { reset(); }

    // Awaiting a task runs it as a nested step of the awaiting sequence.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept;
    void await_resume() noexcept {}

    [[nodiscard]] std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }
    [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
struct WaitAwaiter {
    CoroutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) noexcept {
        h.promise().root->wait = std::move(wait);
    }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Resumes once `seconds` of scaled time have passed.
struct WaitForSeconds : detail::WaitAwaiter {
    explicit WaitForSeconds(float seconds);
};
/// Resumes once `seconds` of real (unscaled) time have passed, paused or not.
struct WaitForSecondsRealtime : detail::WaitAwaiter {
    explicit WaitForSecondsRealtime(float seconds);
};
/// Resumes in the first frame in which `predicate` is true (checked once per frame).
struct WaitUntil : detail::WaitAwaiter {
    explicit WaitUntil(std::function<bool()> predicate);
};
/// Resumes in the next frame.
struct NextFrame : detail::WaitAwaiter {
    NextFrame();
};

} // namespace bq
