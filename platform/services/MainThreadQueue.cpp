/*
 * Holds callbacks in one process-wide list under a mutex: post and postAfter add them with a due
 * time, and drain takes out and runs those whose time has come.
 */
#include "platform/services/MainThreadQueue.hpp"

#include "platform/core/Time.hpp"

namespace bq {

std::mutex& MainThreadQueue::mutex() {
    // Created on first use, so posting works even during static initialisation.
    static std::mutex m;
    return m;
}

std::vector<MainThreadQueue::Item>& MainThreadQueue::items() {
    static std::vector<Item> list;
    return list;
}

void MainThreadQueue::post(std::function<void()> fn) {
    const std::lock_guard lock(mutex());
    // A due time of -1 is already past for a clock that starts at 0.
    items().push_back({-1.0, std::move(fn)});
}

void MainThreadQueue::postAfter(float delaySeconds, std::function<void()> fn) {
    // Posted at 10.0 with a delay of 0.25, it is due at 10.25.
    const double due = static_cast<double>(Time::unscaledTime()) + delaySeconds;
    const std::lock_guard lock(mutex());
    items().push_back({due, std::move(fn)});
}

void MainThreadQueue::drain(double now) {
    // Taken out under the lock and run outside it: a handler may post again.
    std::vector<std::function<void()>> due;
    {
        const std::lock_guard lock(mutex());
        auto& list = items();
        for (auto it = list.begin(); it != list.end();)
            if (it->due <= now) {
                due.push_back(std::move(it->fn));
                it = list.erase(it);
            } else {
                ++it;
            }
    }
    for (auto& fn : due)
        fn();
}

void MainThreadQueue::clear() {
    // Destroyed after the lock is released, as a captured object's destructor may post again and
    // would deadlock.
    std::vector<Item> dropped;
    {
        const std::lock_guard lock(mutex());
        dropped.swap(items());
    }
}

std::size_t MainThreadQueue::pending() {
    const std::lock_guard lock(mutex());
    return items().size();
}

} // namespace bq
