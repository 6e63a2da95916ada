#include "app/FramePacer.hpp"

#include <thread>

#include "platform/core/Time.hpp"

namespace bq {

void FramePacer::wait() {
    using namespace std::chrono;
    due_ += duration_cast<steady_clock::duration>(duration<double>(Time::kVirtualFrame));
    const auto now = steady_clock::now();
    if (due_ < now - milliseconds(100)) due_ = now; // fell behind: no burst of frames to catch up
    std::this_thread::sleep_until(due_);
}

} // namespace bq
