#pragma once
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Log.hpp"

namespace bq::test {

/// Waits, in real time, until `done()` is true or `seconds` pass; returns `done()`. For what
/// a worker thread finishes: the bound keeps a broken test from hanging, and is never asserted.
template <class Pred> bool waitFor(Pred done, double seconds = 10.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
}

/// Log lines from any thread, read under the log's lock; for tests without an engine.
class ThreadLog {
public:
    ThreadLog() {
        id_ = Log::addListener([this](LogLevel level, std::string_view line) { lines_.emplace_back(level, line); });
    }
    ~ThreadLog() { Log::removeListener(id_); }
    [[nodiscard]] bool contains(const std::string& text) const {
        const std::lock_guard lock(Log::mutex());
        for (const auto& [level, line] : lines_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    [[nodiscard]] int count(const std::string& text) const {
        const std::lock_guard lock(Log::mutex());
        int n = 0;
        for (const auto& [level, line] : lines_)
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

private:
    int id_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

} // namespace bq::test
