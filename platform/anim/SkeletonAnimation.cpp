/*
 * Plays the named animations of an asset onto a scene object. Loading gives the track state its
 * data and points the binder at the object, and enabling registers the component with the current
 * animation system. Each step moves the tracks first and then writes the sampled values. An asset
 * that cannot be read leaves the state without data, which makes each step do nothing.
 */
#include "platform/anim/SkeletonAnimation.hpp"

#include "platform/anim/AnimAssetReader.hpp"
#include "platform/anim/AnimSystem.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

BQ_COMPONENT(SkeletonAnimation) {
    type.field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset)
        .field("animationName", &SkeletonAnimation::animationName)
        .field("loop", &SkeletonAnimation::loop)
        .field("timeScale", &SkeletonAnimation::timeScale)
        .field("updateMode", &SkeletonAnimation::updateMode);
}

namespace {
std::string label(const Component& c) { return "SkeletonAnimation on \"" + c.gameObject().name() + "\""; }
} // namespace

bool SkeletonAnimation::load() {
    loadTried_ = true;
    state_.setOwner(label(*this));
    binder_.bind(gameObject(), label(*this));
    if (skeletonDataAsset.empty()) return false;
    try {
        state_.setData(SkeletonData::load(AnimatorController::assetPath(skeletonDataAsset)));
    } catch (const AnimAssetError& e) {
        Log::error(label(*this), ": ", e.what(), "; nothing is animated");
        state_.setData(nullptr);
        return false;
    }
    return true;
}

bool SkeletonAnimation::setSkeletonDataAsset(const std::string& asset) {
    state_.clearTracks();
    skeletonDataAsset = asset;
    return load();
}

void SkeletonAnimation::awake() {
    // A load already tried through setSkeletonDataAsset is not repeated, whether it worked or not,
    // and animationName is then not started either.
    if (!loadTried_ && load() && !animationName.empty()) state_.setAnimation(0, animationName, loop);
}

void SkeletonAnimation::onEnable() {
    if (AnimSystem* s = AnimSystem::current()) s->add(*this);
}

void SkeletonAnimation::onDisable() {
    if (AnimSystem* s = AnimSystem::current()) s->remove(*this);
}

void SkeletonAnimation::advance(float dt) {
    if (!isActiveAndEnabled() || !state_.data()) return;
    // Taken before the update, because afterwards this object may be gone and only the handle can
    // still tell.
    Handle<SkeletonAnimation> self(this);
    state_.update(dt * timeScale, &binder_);
    // A completion handler may have switched this off or destroyed the object.
    if (!self || !isActiveAndEnabled()) return;
    state_.apply(binder_);
}

} // namespace bq
