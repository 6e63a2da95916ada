#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace bq::bench {

/// Puts a figure beside its goal in the benchmark's row: "ratio 1.08, goal <= 1.25: met".
/// A missed goal says so in capitals, so it stands out in a long listing.
inline void goal(benchmark::State& state, const char* figure, double value, double limit, const char* unit = "") {
    char text[200];
    std::snprintf(text, sizeof text, "%s %.3g%s, goal <= %g%s: %s", figure, value, unit, limit, unit,
                  value <= limit ? "met" : "MISSED");
    state.SetLabel(text);
}

/// Times the laps of a benchmark's loop itself, for figures the library does not print.
class Stopwatch {
public:
    using Clock = std::chrono::steady_clock;
    void start() { from_ = Clock::now(); }
    void stop() {
        const Clock::duration lap = Clock::now() - from_;
        total_ += lap;
        longest_ = std::max(longest_, lap);
        ++laps_;
    }
    [[nodiscard]] double meanMs() const { return laps_ ? ms(total_) / static_cast<double>(laps_) : 0.0; }
    [[nodiscard]] double longestMs() const { return ms(longest_); }
    [[nodiscard]] double totalMs() const { return ms(total_); }

private:
    static double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
    Clock::time_point from_;
    Clock::duration total_{}, longest_{};
    long laps_ = 0;
};

} // namespace bq::bench
