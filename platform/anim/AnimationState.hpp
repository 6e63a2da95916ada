#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/SkeletonData.hpp"
#include "platform/anim/TrackEntry.hpp"
#include "platform/core/Signal.hpp"

namespace bq {

class ClipBinder;

/// Tracks of animations from one `SkeletonData`: each track plays its current entry and then the
/// ones queued behind it; higher tracks are applied after lower ones, so they win where both move
/// the same bone. Entries switch cleanly (no mixing between animations).
///
/// Handlers of the events may set, queue and clear tracks; the change counts from that moment.
class AnimationState {
public:
    float timeScale = 1; // multiplies every entry's time scale

    // Raised for every entry, after the entry's own signal.
    Signal<TrackEntry&> start;
    Signal<TrackEntry&> complete;
    Signal<TrackEntry&> end;

    void setData(std::shared_ptr<const SkeletonData> data) { data_ = std::move(data); }
    [[nodiscard]] const SkeletonData* data() const { return data_.get(); }
    /// Names the owner in error lines ("SkeletonAnimation on \"cloud\"").
    void setOwner(std::string owner) { owner_ = std::move(owner); }

    /// Plays `name` on `track` at once, replacing what it played and dropping its queue.
    /// An unknown name is logged and changes nothing (nullptr).
    std::shared_ptr<TrackEntry> setAnimation(int track, const std::string& name, bool loop);
    /// Queues `name` after the track's last entry. `delay` > 0: seconds of the previous entry's
    /// time after that entry started; `delay` ≤ 0: the previous entry's duration plus `delay`.
    /// On an empty track it plays after `delay` seconds (at once when ≤ 0).
    std::shared_ptr<TrackEntry> addAnimation(int track, const std::string& name, bool loop, float delay);
    /// Ends the current and queued entries of a track; the bones keep the pose they last had.
    void clearTrack(int track);
    void clearTracks();
    [[nodiscard]] std::shared_ptr<TrackEntry> getCurrent(int track) const;
    [[nodiscard]] int trackCount() const { return static_cast<int>(tracks_.size()); }

    /// Advances every track by `dt` seconds (before the time scales). With a binder, an entry that
    /// completes shows its final pose before its handlers run (they often clear its track).
    void update(float dt, ClipBinder* binder = nullptr);
    /// Writes the tracks' current poses.
    void apply(ClipBinder& binder) const;

private:
    std::shared_ptr<TrackEntry> make(int track, const std::string& name, bool loop);
    void raiseStart(TrackEntry& e);
    void raiseComplete(TrackEntry& e);
    void raiseEnd(std::shared_ptr<TrackEntry> chain);
    std::shared_ptr<TrackEntry>& slot(int track);

    std::shared_ptr<const SkeletonData> data_;
    std::string owner_ = "AnimationState";
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    static constexpr std::size_t kSpareEntries = 64;
    /// Entries made by any state, reused once nobody else holds them.
    static std::vector<std::shared_ptr<TrackEntry>>& spareEntries();
};

} // namespace bq
