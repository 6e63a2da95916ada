#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Coroutine.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

/// Delayed calls by method name and timed sequences, run once per frame after `update`.
/// Scaled waits stand still while the time scale is 0. Entries whose component is gone are dropped.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void invoke(Component& target, const std::string& method, float delay, float repeat = -1.0f);
    /// A delayed call of a function, owned by `target` (dies with it).
    void invoke(Component& target, std::function<void()> fn, float delay, bool realtime = false);
    void cancel(const Component& target, const std::string& method);
    void cancelAll(const Component& target);
    [[nodiscard]] bool isInvoking(const Component& target, const std::string& method) const;

    CoroutineId start(Component& owner, Task task);
    void stop(CoroutineId id);
    void stopAll(const Component& owner);
    [[nodiscard]] std::size_t runningCoroutines() const;

    /// Runs what is due: delayed calls first, in the order they fall due, then sequences.
    void run();
    void clear();

private:
    struct Call {
        Handle<Component> target;
        std::string method;
        std::function<void()> fn;
        double due = 0;
        float repeat = -1;
        bool realtime = false;
        bool cancelled = false;
    };
    // Kept between passes: a steady frame allocates nothing.
    std::vector<std::size_t> dueCalls_;
    std::string method_;
    struct Sequence {
        CoroutineId id = 0;
        Handle<Component> owner;
        std::coroutine_handle<Task::promise_type> root;
        std::unique_ptr<Task::Root> state;
        bool stopped = false;
    };
    static void resume(Sequence& s);
    static void destroy(Sequence& s);
    bool due(const Sequence& s) const;

    std::vector<Call> calls_;
    std::vector<Sequence> sequences_;
    static constexpr std::size_t kSpareRoots = 32;
    std::vector<std::unique_ptr<Task::Root>> spareRoots_; // records of ended sequences, for the next ones
    CoroutineId nextId_ = 1;
    bool running_ = false;
};

} // namespace bq
