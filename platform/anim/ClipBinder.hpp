#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

class Fadeable;

/// Writes sampled clips onto an object and the children its tracks name, and can put back what
/// they held before. Paths are found once and kept through handles, so a destroyed child is skipped.
class ClipBinder {
public:
    /// `owner` names the animating component in warnings ("Animator on 'idle1'").
    void bind(SceneObject& root, std::string owner);
    /// Drops every binding (a new asset, or objects renamed).
    void unbind();

    /// Samples `clip` at `localTime` and blends it into the current values by `weight` (0..1).
    void apply(const AnimationClip& clip, float localTime, float weight);
    /// The values each animated property had before the first write, put back.
    void restoreOriginals();
    void forgetOriginals() { originals_.clear(); }
    /// Only machines that put values back pay for remembering them.
    void setKeepOriginals(bool keep) { keepOriginals_ = keep; }

private:
    struct Target {
        Handle<SceneObject> object;
        Handle<Component> fadeable; // the first component implementing Fadeable, if any
        Fadeable* fade = nullptr;   // what `fadeable` is as a Fadeable, while it lives
        bool missing = false;
        bool warnedNoFadeable = false;
    };
    struct Original {
        Handle<SceneObject> object;
        Handle<Component> fadeable;
        AnimProperty property;
        float value;
    };
    Target* resolve(const std::string& path);
    /// Each track's target for `clip`, looked up by name once per clip.
    const std::vector<Target*>& targetsOf(const AnimationClip& clip);
    void remember(const Target& t, AnimProperty property, float value);

    Handle<SceneObject> root_;
    std::string owner_;
    std::unordered_map<std::string, Target> targets_; // nodes: the pointers below stay valid
    struct ClipTargets {
        const AnimationClip* clip = nullptr;
        std::vector<Target*> targets;
    };
    std::vector<ClipTargets> clips_; // a binder plays a few clips
    std::vector<Original> originals_;
    bool keepOriginals_ = false;
};

} // namespace bq
