/*
 * Maps an entry's clock onto its clip: 2.5 s into a looping 1 s clip gives 0.5.
 */
#include "platform/anim/TrackEntry.hpp"

#include <algorithm>
#include <cmath>

namespace bq {

float TrackEntry::animationTime() const {
    const float d = clip_->duration;
    if (trackTime_ <= 0 || d <= 0) return 0;
    return loop ? std::fmod(trackTime_, d) : std::min(trackTime_, d);
}

} // namespace bq
