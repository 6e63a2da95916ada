/*
 * Runs a layered state machine that plays clips on a game object. The loaded asset is shared and
 * read-only; this object's own progress sits in values_ and layers_, which run parallel to the
 * asset's parameters and layers, so an index found in the asset is valid in both. Each call of
 * advance moves every layer's clock, calls the clip events passed on the way, takes at most one
 * transition per layer and finally writes the pose. An event method may disable or destroy the
 * animator, and advance then returns at once without touching it again.
 */
#include "platform/anim/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimAssetReader.hpp"
#include "platform/anim/AnimSystem.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

// Clip events find methods by their registered names, so an event can set or reset a trigger on
// its own object's animator.
BQ_COMPONENT(Animator) {
    type.field("controller", &Animator::controller)
        .field("updateMode", &Animator::updateMode)
        .field("speed", &Animator::speed)
        .method("SetTrigger", &Animator::setTrigger)
        .method("ResetTrigger", &Animator::resetTrigger);
}

// JSON values compare by type as well as content: the number 0 is accepted, the string "0" is
// refused with the offending value in the error.
void fromJson(const nlohmann::json& j, AnimUpdateMode& out, LoadContext&) {
    if (j == "normal" || j == 0)
        out = AnimUpdateMode::Normal;
    else if (j == "unscaledTime" || j == "unscaled" || j == 1)
        out = AnimUpdateMode::UnscaledTime;
    else
        throw FieldError("expected \"normal\" or \"unscaledTime\", got " + j.dump());
}

namespace {
std::string label(const Component& c) { return "Animator on \"" + c.gameObject().name() + "\""; }
} // namespace

// The flag is set before the attempt, so a bad asset is read and logged once, not every frame.
// Naming an asset through setController clears it and allows another try.
bool Animator::ensureLoaded() {
    if (asset_) return true;
    if (loadTried_ || controller.empty()) return false;
    loadTried_ = true;
    try {
        setController(AnimatorController::load(AnimatorController::assetPath(controller)));
    } catch (const AnimAssetError& e) {
        Log::error(label(*this), ": ", e.what(), "; the animator stays idle");
        return false;
    }
    return true;
}

// The old machine is dropped before the new one is read. If loading fails, the animator has no
// asset and no layers, and layerCount gives 0.
bool Animator::setController(const std::string& asset) {
    controller = asset;
    asset_.reset();
    loadTried_ = false;
    layers_.clear();
    return ensureLoaded();
}

void Animator::setController(std::shared_ptr<const AnimatorController> asset) {
    if (asset_ && asset_ != asset) binder_.restoreOriginals();
    asset_ = std::move(asset);
    // Also set for a null pointer: ensureLoaded then leaves the animator idle instead of loading
    // whatever controller names.
    loadTried_ = true;
    // Names already reported may exist in the new asset, and those missing from it deserve their
    // own line.
    warned_.clear();
    binder_.bind(gameObject(), label(*this));
    binder_.setKeepOriginals(asset_ && asset_->restoreOnDisable);
    restart();
}

// Rebuilds both lists from the asset, which keeps their sizes and order equal to its own. A fresh
// LayerRun counts as just entered, so events at time 0 fire on the first step.
void Animator::restart() {
    values_.clear();
    layers_.clear();
    if (!asset_) return;
    for (const AnimParameter& p : asset_->parameters)
        values_.push_back(p.defaultValue);
    for (const AnimLayer& l : asset_->layers) {
        LayerRun run;
        run.state = l.defaultState;
        layers_.push_back(run);
    }
}

void Animator::awake() { ensureLoaded(); }

void Animator::onEnable() {
    // The first enabling keeps parameters and states that other code set after loading; only later
    // ones start over.
    if (enabledBefore_) restart();
    enabledBefore_ = true;
    if (AnimSystem* s = AnimSystem::current()) s->add(*this);
}

void Animator::onDisable() {
    if (AnimSystem* s = AnimSystem::current()) s->remove(*this);
    if (asset_ && asset_->restoreOnDisable) binder_.restoreOriginals();
}

// Gives the index into values_, or -1 when there is no asset or no fitting parameter. Float and
// Int stand in for each other, while Bool and Trigger must match exactly. The getters are const
// but may be the first use of the animator, hence the cast that lets them load the asset.
int Animator::param(const std::string& name, AnimParamType type) const {
    if (!const_cast<Animator*>(this)->ensureLoaded()) return -1;
    const int i = asset_->parameterIndex(name);
    const bool numeric = type == AnimParamType::Float || type == AnimParamType::Int;
    const bool ok =
        i >= 0 && (numeric ? (asset_->parameters[static_cast<std::size_t>(i)].type == AnimParamType::Float ||
                              asset_->parameters[static_cast<std::size_t>(i)].type == AnimParamType::Int)
                           : asset_->parameters[static_cast<std::size_t>(i)].type == type);
    if (!ok) {
        // Game code sets parameters every frame; one line per name is enough.
        if (warned_.insert(name).second)
            Log::warning(label(*this), ": parameter \"", name, "\" does not exist", i >= 0 ? " with that type" : "",
                         " in ", asset_->file);
        return -1;
    }
    return i;
}

void Animator::setBool(const std::string& name, bool value) {
    if (int i = param(name, AnimParamType::Bool); i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::getBool(const std::string& name) const {
    const int i = param(name, AnimParamType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}
void Animator::setTrigger(const std::string& name) {
    if (int i = param(name, AnimParamType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 1;
}
void Animator::resetTrigger(const std::string& name) {
    if (int i = param(name, AnimParamType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 0;
}
void Animator::setFloat(const std::string& name, float value) {
    if (int i = param(name, AnimParamType::Float); i >= 0) values_[static_cast<std::size_t>(i)] = value;
}
float Animator::getFloat(const std::string& name) const {
    const int i = param(name, AnimParamType::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}
// Integers share the float storage, which holds whole numbers exactly up to 16777216.
void Animator::setInteger(const std::string& name, int value) {
    if (int i = param(name, AnimParamType::Int); i >= 0)
        values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
int Animator::getInteger(const std::string& name) const {
    const int i = param(name, AnimParamType::Int);
    // Rounded, because setFloat may have put a fraction into an int parameter: 2.6 reads as 3.
    return i >= 0 ? static_cast<int>(std::lround(values_[static_cast<std::size_t>(i)])) : 0;
}

void Animator::play(const std::string& stateName, int layer, float normalizedTime) {
    if (!ensureLoaded()) return;
    if (layer < 0 || layer >= layerCount()) {
        Log::error(label(*this), ": no layer ", layer, " to play \"", stateName, "\" on");
        return;
    }
    const AnimLayer& l = asset_->layers[static_cast<std::size_t>(layer)];
    const int s = l.stateIndex(stateName);
    if (s < 0) {
        Log::error(label(*this), ": no state \"", stateName, "\" in layer \"", l.name, "\"");
        return;
    }
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // A fresh run drops a fade in progress and marks the state as just entered, so an event
    // exactly at the starting time still fires. A normalized time of 0.5 in a 2 second clip starts
    // at 1 second.
    run = LayerRun{};
    run.state = s;
    run.time = normalizedTime * l.states[static_cast<std::size_t>(s)].clip.duration;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!const_cast<Animator*>(this)->ensureLoaded() || layer < 0 || layer >= layerCount()) return info;
    // During a crossfade this is the state being faded in, since take switches run.state at the
    // start of the fade.
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const AnimState& s = asset_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)];
    info.name = s.name;
    info.normalizedTime = run.time / s.clip.duration;
    const float rate = std::fabs(s.speed * speed);
    // A 2 second clip at a combined speed of 2 lasts 1 second. At speed 0 the plain clip length is
    // given, which avoids a division by zero.
    info.length = rate > 0 ? s.clip.duration / rate : s.clip.duration;
    info.loop = s.clip.loop;
    return info;
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].from >= 0;
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

// The exit time and all conditions must hold together. Time is not wrapped, so on a looping clip
// an exit time of 0.75 stays met from three quarters of the first pass onwards, and 2.5 means the
// middle of the third.
bool Animator::holds(const AnimTransition& t, const AnimState& source, const LayerRun& run) const {
    if (t.exitTime && run.time / source.clip.duration < *t.exitTime) return false;
    for (const AnimCondition& c : t.conditions) {
        const float v = values_[static_cast<std::size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
        case ConditionMode::True:
            ok = v != 0;
            break;
        case ConditionMode::False:
            ok = v == 0;
            break;
        case ConditionMode::Greater:
            ok = v > c.threshold;
            break;
        case ConditionMode::Less:
            ok = v < c.threshold;
            break;
        case ConditionMode::Equals:
            // Compared as whole numbers, so a stored 2.4 equals a threshold of 2.
            ok = std::lround(v) == std::lround(c.threshold);
            break;
        case ConditionMode::NotEqual:
            ok = std::lround(v) != std::lround(c.threshold);
            break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::take(const AnimTransition& t, LayerRun& run) {
    // A trigger is spent by the transition that used it, and only by that one.
    for (const AnimCondition& c : t.conditions)
        if (asset_->parameters[static_cast<std::size_t>(c.parameter)].type == AnimParamType::Trigger)
            values_[static_cast<std::size_t>(c.parameter)] = 0;
    // The outgoing state and its time are saved before they are overwritten below. Only two states
    // blend: a transition taken during a fade drops the older source, and one without duration
    // ends the fade.
    if (t.duration > 0) {
        run.from = run.state;
        run.fromTime = run.time;
        run.fadeElapsed = 0;
        run.fadeDuration = t.duration;
    } else {
        run.from = -1;
    }
    run.state = t.to;
    run.time = 0;
    run.entered = true;
}

// Covers times after from up to and including to, so an event on the border of two steps fires
// once; a state just entered includes from as well. In a looping 1 second clip, a step from 0.9 to
// 1.3 spans passes 0 and 1, and an event at 0.25 is due at 0.25 and 1.25, of which only the second
// fires. Backward steps call nothing.
bool Animator::fireEvents(const AnimationClip& clip, float from, float to, bool inclusiveStart) {
    if (clip.events.empty() || to < from) return true;
    const float d = clip.duration;
    Handle<Animator> self(this);
    auto call = [&](const AnimEvent& e) {
        bool received = false;
        // A copy: the method may add components.
        std::vector<Handle<Component>> receivers;
        for (const auto& c : gameObject().components())
            receivers.emplace_back(c.get());
        // Every component that has the method is called, not just the first. The handle is
        // resolved at its turn because an earlier receiver may have destroyed a later one.
        for (const Handle<Component>& h : receivers) {
            Component* c = h.get();
            const ComponentType* type = c ? c->type() : nullptr;
            const MethodInfo* m = type ? type->method(e.function) : nullptr;
            if (!m) continue;
            received = true;
            m->call(*c, e.arg);
        }
        if (!received)
            Log::error(label(*this), ": animation event \"", e.function, "\" of \"", clip.name,
                       "\" has no receiver on the object");
    };
    const long firstPass = clip.loop ? static_cast<long>(std::floor(std::max(from, 0.0f) / d)) : 0;
    const long lastPass = clip.loop ? static_cast<long>(std::floor(to / d)) : 0;
    // A huge step cannot make a looping clip call its events without end.
    for (long pass = firstPass; pass <= std::min(lastPass, firstPass + 16); ++pass) {
        for (const AnimEvent& e : clip.events) {
            const float at = static_cast<float>(pass) * d + e.time;
            const bool after = inclusiveStart ? at >= from : at > from;
            if (!after || at > to) continue;
            call(e);
            // Checked after each event: the method may have destroyed or disabled this animator,
            // and the remaining events are then skipped.
            if (!self || !isActiveAndEnabled()) return false;
        }
    }
    return true;
}

void Animator::advance(float dt) {
    if (!isActiveAndEnabled() || !ensureLoaded()) return;
    dt *= speed;
    for (std::size_t li = 0; li < layers_.size() && li < asset_->layers.size(); ++li) {
        const AnimLayer& layer = asset_->layers[li];
        LayerRun& run = layers_[li];
        const AnimState& state = layer.states[static_cast<std::size_t>(run.state)];
        const float before = run.time;
        // Read before it is cleared below: only the first step in a state includes its starting
        // time.
        const bool inclusive = run.entered;
        run.time += dt * state.speed;
        run.entered = false;
        if (run.from >= 0) {
            run.fromTime += dt * layer.states[static_cast<std::size_t>(run.from)].speed;
            // The fade follows the animator's speed but not that of either state.
            run.fadeElapsed += dt;
            if (run.fadeElapsed >= run.fadeDuration) run.from = -1;
        }
        // The time itself keeps growing past the end, so exit times above 1 can be reached. Events
        // see it clamped; once the clip is over, the range is empty and nothing fires again.
        if (!state.clip.loop) {
            if (!fireEvents(state.clip, before, std::min(run.time, state.clip.duration), inclusive)) return;
        } else if (!fireEvents(state.clip, before, run.time, inclusive)) {
            return;
        }

        const AnimTransition* fire = nullptr;
        for (const AnimTransition& t : layer.anyState) {
            // Without this, a bool that stays true would restart its target state on every step.
            if (t.to == run.state && !t.canTransitionToSelf) continue;
            if (holds(t, state, run)) {
                fire = &t;
                break;
            }
        }
        // The anyState transitions come first, and within each list the first one that holds wins.
        if (!fire)
            for (const AnimTransition& t : state.transitions)
                if (holds(t, state, run)) {
                    fire = &t;
                    break;
                }
        // A trigger spent here already reads as 0 for the layers that follow in this step.
        if (fire) take(*fire, run);
    }
    applyPose();
}

void Animator::applyPose() {
    for (std::size_t li = 0; li < layers_.size() && li < asset_->layers.size(); ++li) {
        const AnimLayer& layer = asset_->layers[li];
        const LayerRun& run = layers_[li];
        const AnimationClip& clip = layer.states[static_cast<std::size_t>(run.state)].clip;
        if (run.from >= 0) {
            const AnimationClip& old = layer.states[static_cast<std::size_t>(run.from)].clip;
            binder_.apply(old, old.localTime(run.fromTime), layer.weight);
            const float fade = run.fadeDuration > 0 ? std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f) : 1.0f;
            binder_.apply(clip, clip.localTime(run.time), layer.weight * fade);
        } else {
            binder_.apply(clip, clip.localTime(run.time), layer.weight);
        }
    }
}

} // namespace bq
