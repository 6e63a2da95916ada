#pragma once
#include <chrono>

namespace bq {

/// Holds a loop to a screen's pace: one frame (1/60 s) of real time after the last.
class FramePacer {
public:
    /// Sleeps until the next frame is due.
    void wait();

private:
    std::chrono::steady_clock::time_point due_ = std::chrono::steady_clock::now();
};

} // namespace bq
