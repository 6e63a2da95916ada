#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace bq {

/// The one way service events reach the game: back ends post from any thread, and the
/// services system runs what is due on the main thread once a frame, in the order posted.
class MainThreadQueue {
public:
    /// From any thread: runs in the next drain.
    static void post(std::function<void()> fn);
    /// Main thread only: runs in the first drain at or after `delaySeconds` of real time.
    static void postAfter(float delaySeconds, std::function<void()> fn);
    /// Main thread: runs everything due by `now` (unscaled seconds), including what those post.
    static void drain(double now);
    /// Drops everything queued (the engine shuts down).
    static void clear();
    [[nodiscard]] static std::size_t pending();

private:
    struct Item {
        double due; // < 0: as soon as possible
        std::function<void()> fn;
    };
    static std::mutex& mutex();
    static std::vector<Item>& items();
};

} // namespace bq
