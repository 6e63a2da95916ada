#pragma once
#include <memory>
#include <string>

#include "platform/anim/AnimationClip.hpp"
#include "platform/core/Signal.hpp"

namespace bq {

/// One animation set or queued on a track of an `AnimationState`. Hold it as a shared pointer;
/// it stays valid (and simply stops mattering) after the track lets it go.
class TrackEntry {
public:
    bool loop = false;
    float timeScale = 1; // multiplies the state's own time scale for this entry

    /// Raised each time the animation reaches its end: once for a one-shot, on every pass when looping.
    Signal<TrackEntry&> complete;
    /// Raised when the entry becomes the track's current one (after its delay, for a queued one).
    Signal<TrackEntry&> start;
    /// Raised once when the entry leaves its track: replaced, followed by the next, or cleared.
    Signal<TrackEntry&> end;

    [[nodiscard]] const std::string& animationName() const { return clip_->name; }
    [[nodiscard]] int trackIndex() const { return track_; }
    [[nodiscard]] float duration() const { return clip_->duration; }
    /// Seconds played on this entry's clock; negative while an entry added to an empty track waits.
    [[nodiscard]] float trackTime() const { return trackTime_; }
    /// The time within the animation (wrapped while looping, held at the end otherwise).
    [[nodiscard]] float animationTime() const;
    /// The delay given to `addAnimation` (as given; ≤ 0 counts from the previous entry's end).
    [[nodiscard]] float delay() const { return delay_; }
    [[nodiscard]] bool isComplete() const { return trackTime_ >= clip_->duration; }
    [[nodiscard]] std::shared_ptr<TrackEntry> next() const { return next_; }
    [[nodiscard]] const AnimationClip& animation() const { return *clip_; }

private:
    friend class AnimationState;
    std::shared_ptr<const void> owner_; // keeps the clip's asset alive
    const AnimationClip* clip_ = nullptr;
    int track_ = 0;
    float trackTime_ = 0;
    float delay_ = 0;
    std::shared_ptr<TrackEntry> next_;
};

} // namespace bq
