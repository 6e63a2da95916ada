/*
 * Plays queues of animation entries on numbered tracks and reports their start, completion and end
 * through signals. An entry comes from make, becomes a track's current one or is linked behind the
 * last queued one, and is promoted by update once the entry before it has run long enough; apply
 * then writes the poses of the current entries. Signal handlers may change tracks while update is
 * still running, so the code holds entries by shared pointer and looks at the track again after
 * raising a signal.
 */
#include "platform/anim/AnimationState.hpp"

#include <cmath>

#include "platform/anim/ClipBinder.hpp"
#include "platform/core/Log.hpp"

namespace bq {

namespace {
constexpr int kMaxTracks = 64; // far above any authored use; guards against a stray index
} // namespace

// Shared by every state on the main thread, so a skeleton's first queued animation finds one too.
std::vector<std::shared_ptr<TrackEntry>>& AnimationState::spareEntries() {
    static std::vector<std::shared_ptr<TrackEntry>> spare;
    return spare;
}

// Expects a track number that make has accepted. The reference points into tracks_ and is lost
// when the vector grows, so callers finish with it before they raise a signal. A first use of
// track 2 makes four slots, a later use of track 6 makes seven.
std::shared_ptr<TrackEntry>& AnimationState::slot(int track) {
    // The few tracks a skeleton uses at once: the first use of each would otherwise grow the list again.
    if (static_cast<std::size_t>(track) >= tracks_.size())
        tracks_.resize(std::max(static_cast<std::size_t>(track) + 1, std::size_t{4}));
    return tracks_[static_cast<std::size_t>(track)];
}

std::shared_ptr<TrackEntry> AnimationState::make(int track, const std::string& name, bool loop) {
    if (track < 0 || track >= kMaxTracks) {
        Log::error(owner_, ": track ", track, " is out of range (0 .. ", kMaxTracks - 1, ") for \"", name, "\"");
        return nullptr;
    }
    const AnimationClip* clip = data_ ? data_->findAnimation(name) : nullptr;
    if (!clip) {
        Log::error(owner_, ": no animation named \"", name, "\"",
                   data_ ? " in " + data_->file : std::string(" (no skeleton data)"));
        return nullptr;
    }
    // An entry nobody holds any more is taken again, signals emptied but their room kept, so a
    // steady run of queued animations allocates nothing.
    std::shared_ptr<TrackEntry> e;
    // A use count of 1 means that only this list holds the entry. A track, a queue or a caller
    // that kept the returned pointer makes it 2 or more and so prevents reuse.
    for (const auto& spare : spareEntries())
        if (spare.use_count() == 1) {
            e = spare;
            break;
        }
    if (e) {
        e->complete.clear();
        e->start.clear();
        e->end.clear();
        e->timeScale = 1;
        e->trackTime_ = 0;
        e->delay_ = 0;
        e->next_.reset();
    } else {
        e = std::make_shared<TrackEntry>();
        if (spareEntries().size() < kSpareEntries) spareEntries().push_back(e);
    }
    e->owner_ = data_;
    e->clip_ = clip;
    e->track_ = track;
    e->loop = loop;
    return e;
}

void AnimationState::raiseStart(TrackEntry& e) {
    e.start.raise(e);
    start.raise(e);
}

void AnimationState::raiseComplete(TrackEntry& e) {
    e.complete.raise(e);
    complete.raise(e);
}

// Queued entries that never started get their end signal too, in queue order.
void AnimationState::raiseEnd(std::shared_ptr<TrackEntry> chain) {
    // Detached first: a handler that queues on the same track starts a fresh chain.
    while (chain) {
        std::shared_ptr<TrackEntry> next = std::move(chain->next_);
        chain->next_ = nullptr;
        chain->end.raise(*chain);
        end.raise(*chain);
        chain = std::move(next);
    }
}

std::shared_ptr<TrackEntry> AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    auto e = make(track, name, loop);
    if (!e) return nullptr;
    // The new entry is in place before the old chain's end handlers run, so getCurrent already
    // gives it to them. If one of them replaces it, its start is not raised.
    std::shared_ptr<TrackEntry> old = std::exchange(slot(track), e);
    raiseEnd(std::move(old));
    if (getCurrent(track) == e) raiseStart(*e);
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    auto e = make(track, name, loop);
    if (!e) return nullptr;
    e->delay_ = delay;
    std::shared_ptr<TrackEntry>& current = slot(track);
    if (!current) {
        current = e;
        // A negative track time is the countdown: a delay of 0.5 starts the clock at -0.5, and
        // apply skips the entry until it reaches 0.
        e->trackTime_ = delay > 0 ? -delay : 0;
        raiseStart(*e);
        return e;
    }
    TrackEntry* last = current.get();
    while (last->next_)
        last = last->next_.get();
    last->next_ = e;
    return e;
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
    raiseEnd(std::exchange(tracks_[static_cast<std::size_t>(track)], nullptr));
}

void AnimationState::clearTracks() {
    for (std::size_t i = 0; i < tracks_.size(); ++i)
        clearTrack(static_cast<int>(i));
}

std::shared_ptr<TrackEntry> AnimationState::getCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(track)];
}

void AnimationState::update(float dt, ClipBinder* binder) {
    dt *= timeScale;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        // A copy, so the entry outlives a handler that clears its track.
        std::shared_ptr<TrackEntry> cur = tracks_[i];
        if (!cur) continue;
        const float d = cur->clip_->duration;
        const float before = cur->trackTime_;
        cur->trackTime_ += dt * cur->timeScale;
        const float now = cur->trackTime_;

        bool completed = false;
        if (now >= 0 && d > 0) {
            if (cur->loop) {
                // A pass is complete when the whole number of durations grows: with d = 2, going
                // from 1.9 to 2.1 moves the floor from 0 to 1. Clamping at 0 stops the end of a
                // countdown from counting as a pass.
                const float from = std::max(before, 0.0f);
                completed = std::floor(now / d) > std::floor(from / d) && now > from;
            } else {
                completed = before < d && now >= d;
            }
        }
        if (completed) {
            if (binder) binder->apply(*cur->clip_, cur->animationTime(), 1.0f);
            raiseComplete(*cur);
            if (tracks_.size() <= i || tracks_[i] != cur) continue; // a handler changed the track
        }

        std::shared_ptr<TrackEntry> next = cur->next_;
        if (!next) continue;
        // With d = 2, a delay of 0.5 switches at 0.5, a delay of 0 at 2 and a delay of -0.25 at
        // 1.75. This holds for a looping entry as well.
        const float startAt = next->delay_ > 0 ? next->delay_ : d + next->delay_;
        if (cur->trackTime_ < startAt) continue;
        // What ran past the switch point carries over, measured on the next entry's clock.
        const float rate = dt * cur->timeScale;
        float carry = cur->trackTime_ - std::max(startAt, 0.0f);
        // An overshoot of 0.2 at scale 2 is 0.1 unscaled seconds, so an entry at scale 1 begins at
        // 0.1. The test on rate also avoids dividing by a time scale of 0.
        if (rate != 0) carry *= next->timeScale / cur->timeScale;
        // Unlinked, so that a caller who keeps the finished entry does not also keep its followers
        // from being reused.
        cur->next_ = nullptr;
        next->trackTime_ = carry;
        tracks_[i] = next;
        cur->end.raise(*cur);
        end.raise(*cur);
        if (tracks_.size() > i && tracks_[i] == next) raiseStart(*next);
    }
}

void AnimationState::apply(ClipBinder& binder) const {
    for (const auto& e : tracks_)
        if (e && e->trackTime_ >= 0) binder.apply(*e->clip_, e->animationTime(), 1.0f);
}

} // namespace bq
