/*
 * Keeps lists of live animators and skeleton animations and advances both once per frame,
 * animators first. Components may join or leave during that walk: newcomers are appended, leavers
 * have their handle cleared, and the holes are erased when the walk ends.
 */
#include "platform/anim/AnimSystem.hpp"

#include <algorithm>

#include "platform/anim/Animator.hpp"
#include "platform/anim/SkeletonAnimation.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Time.hpp"

namespace bq {

BQ_SYSTEM(AnimSystem, 300);

AnimSystem::AnimSystem(Engine&) {}

// Gives nullptr both without a running engine and when the engine has no such system, so callers
// must check.
AnimSystem* AnimSystem::current() {
    Engine* e = Engine::tryCurrent();
    return e ? e->system<AnimSystem>() : nullptr;
}

namespace {

// A second entry for the same component would advance it twice per frame.
template <class T> void addOnce(std::vector<Handle<T>>& list, T& c) {
    Handle<T> h(c);
    if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
}

template <class T> void removeFrom(std::vector<Handle<T>>& list, T& c) {
    // Only cleared here: the list may be walked right now; the holes go after the walk.
    for (auto& h : list)
        if (h == Handle<T>(c)) h.reset();
}

template <class T> void advanceAll(std::vector<Handle<T>>& list) {
    const std::size_t n = list.size(); // ones that join during the walk start next frame
    // Walks by index because a component joining from `advance` can reallocate the vector and
    // invalidate iterators.
    for (std::size_t i = 0; i < n; ++i) {
        T* c = list[i].get();
        if (!c) continue;
        c->advance(c->updateMode == AnimUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
    std::erase_if(list, [](const Handle<T>& h) { return !h; });
}

} // namespace

void AnimSystem::add(Animator& a) { addOnce(animators_, a); }
void AnimSystem::remove(Animator& a) { removeFrom(animators_, a); }
void AnimSystem::add(SkeletonAnimation& s) { addOnce(skeletons_, s); }
void AnimSystem::remove(SkeletonAnimation& s) { removeFrom(skeletons_, s); }

void AnimSystem::afterUpdate() {
    advanceAll(animators_);
    advanceAll(skeletons_);
}

// Handles cleared since the last sweep are still counted.
void AnimSystem::report(nlohmann::json& out) const {
    out["anim"] = {{"animators", animators_.size()}, {"skeletons", skeletons_.size()}};
}

} // namespace bq
