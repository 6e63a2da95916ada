/*
 * Plays sampled animation values onto a root object and the children named by track paths. Each
 * apply call gets the clip's list of targets, reads a property's current value, blends the sampled
 * one in by weight and writes it back. Targets are shared between clips by path, while each clip
 * keeps its own list of pointers to them, in track order. With originals kept, the value found
 * before the first write is stored, and restoreOriginals writes it back later. Call bind before
 * apply, since lookups start from the root it sets.
 */
#include "platform/anim/ClipBinder.hpp"

#include <algorithm>

#include "platform/core/Fadeable.hpp"
#include "platform/core/Log.hpp"

namespace bq {

namespace {

// Originals hold only the component handle, so the restore casts it again; a null component gives
// null, which write ignores for alpha.
Fadeable* asFadeable(const Handle<Component>& h) { return dynamic_cast<Fadeable*>(h.get()); }

// Gives every property as one float so that apply can blend them alike; Active becomes 1 or 0.
float read(SceneObject& o, Fadeable* f, AnimProperty p) {
    const Transform& t = o.transform();
    switch (p) {
    case AnimProperty::PositionX:
        return t.localPosition().x;
    case AnimProperty::PositionY:
        return t.localPosition().y;
    case AnimProperty::Rotation:
        return t.localEulerAngles().z;
    case AnimProperty::ScaleX:
        return t.localScale().x;
    case AnimProperty::ScaleY:
        return t.localScale().y;
    case AnimProperty::Alpha:
        return f ? f->alpha() : 1.0f;
    case AnimProperty::Active:
        return o.activeSelf() ? 1.0f : 0.0f;
    }
    return 0;
}

// Writes only real changes: a transform's version tells physics and drawing that it moved.
void write(SceneObject& o, Fadeable* f, AnimProperty p, float v) {
    Transform& t = o.transform();
    switch (p) {
    case AnimProperty::PositionX: {
        Vec3 pos = t.localPosition();
        if (pos.x != v) t.setLocalPosition({v, pos.y, pos.z});
        break;
    }
    case AnimProperty::PositionY: {
        Vec3 pos = t.localPosition();
        if (pos.y != v) t.setLocalPosition({pos.x, v, pos.z});
        break;
    }
    case AnimProperty::Rotation: {
        Vec3 e = t.localEulerAngles();
        if (e.z != v) t.setLocalEulerAngles({e.x, e.y, v});
        break;
    }
    case AnimProperty::ScaleX: {
        Vec3 s = t.localScale();
        if (s.x != v) t.setLocalScale({v, s.y, s.z});
        break;
    }
    case AnimProperty::ScaleY: {
        Vec3 s = t.localScale();
        if (s.y != v) t.setLocalScale({s.x, v, s.z});
        break;
    }
    case AnimProperty::Alpha:
        if (f && f->alpha() != v) f->setAlpha(std::clamp(v, 0.0f, 1.0f));
        break;
    case AnimProperty::Active:
        // Active has no in-between: a sampled 0.5 turns the object on, 0.49 turns it off.
        if (o.activeSelf() != (v >= 0.5f)) o.setActive(v >= 0.5f);
        break;
    }
}

} // namespace

void ClipBinder::bind(SceneObject& root, std::string owner) {
    root_ = Handle<SceneObject>(root);
    owner_ = std::move(owner);
    clips_.clear();
    targets_.clear();
}

// Root and owner stay, so the next apply looks the paths up again under the same root. The
// remembered originals stay too and can still be put back.
void ClipBinder::unbind() {
    clips_.clear();
    targets_.clear();
}

// The list runs parallel to clip.tracks, so apply can index both with the same i. An entry whose
// length no longer matches the clip's tracks is dropped and built again. The returned reference
// lasts until clips_ next changes.
const std::vector<ClipBinder::Target*>& ClipBinder::targetsOf(const AnimationClip& clip) {
    for (const ClipTargets& c : clips_)
        if (c.clip == &clip && c.targets.size() == clip.tracks.size()) return c.targets;
    std::erase_if(clips_, [&](const ClipTargets& c) { return c.clip == &clip; });
    ClipTargets& made = clips_.emplace_back();
    made.clip = &clip;
    for (const AnimTrack& track : clip.tracks) {
        auto [it, fresh] = targets_.try_emplace(track.path);
        // Added even if the lookup then fails, or later tracks would be paired with the wrong
        // targets.
        made.targets.push_back(&it->second);
        if (fresh) resolve(track.path);
    }
    return made.targets;
}

ClipBinder::Target* ClipBinder::resolve(const std::string& path) {
    auto [it, fresh] = targets_.try_emplace(path);
    Target& t = it->second;
    // A path once found missing stays so until bind or unbind clears the targets.
    if (t.missing) return nullptr;
    if (!fresh && t.object) return &t;
    SceneObject* root = root_.get();
    // Not marked missing: without a root nothing is known about the path, and the next apply asks
    // again.
    if (!root) return nullptr;
    // An empty path names the root itself.
    SceneObject* found = root;
    if (!path.empty()) {
        Transform* tr = root->transform().find(path);
        found = tr ? &tr->gameObject() : nullptr;
    }
    if (!found) {
        if (fresh) Log::warning(owner_, ": no child \"", path, "\" for an animated track; the track is skipped");
        t.missing = true;
        return nullptr;
    }
    t.object = Handle<SceneObject>(found);
    t.fadeable = nullptr;
    t.fade = nullptr;
    for (const auto& c : found->components())
        if (auto* f = dynamic_cast<Fadeable*>(c.get())) {
            t.fadeable = Handle<Component>(c.get());
            t.fade = f;
            break;
        }
    return &t;
}

void ClipBinder::remember(const Target& t, AnimProperty property, float value) {
    // The first value wins: on later frames the current value is already an animated one.
    for (const Original& o : originals_)
        if (o.object == t.object && o.property == property) return;
    originals_.push_back({t.object, t.fadeable, property, value});
}

void ClipBinder::apply(const AnimationClip& clip, float localTime, float weight) {
    if (weight <= 0) return;
    const std::vector<Target*>& targets = targetsOf(clip);
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimTrack& track = clip.tracks[i];
        Target* t = targets[i];
        if (t->missing) continue;
        // A target destroyed since is looked for again, as a fresh binding would.
        if (!t->object && !(t = resolve(track.path))) continue;
        SceneObject* o = t->object.get();
        if (!o) continue;
        Fadeable* f = nullptr;
        if (track.property == AnimProperty::Alpha) {
            // The raw pointer says nothing about whether the component still lives, so the handle
            // is tested first.
            f = t->fadeable ? t->fade : nullptr;
            if (!f) {
                if (!t->warnedNoFadeable)
                    Log::warning(owner_, ": \"", o->name(), "\" has nothing that fades; its alpha track is skipped");
                t->warnedNoFadeable = true;
                continue;
            }
        }
        const float current = read(*o, f, track.property);
        if (keepOriginals_) remember(*t, track.property, current);
        const float target = track.sample(localTime);
        if (track.property == AnimProperty::Active) {
            if (weight >= 0.5f) write(*o, f, track.property, target);
        } else {
            // At weight 0.25, a current 2 and a sampled 6 give 2 + 4 * 0.25 = 3. Full weight
            // writes the sample itself, free of rounding.
            write(*o, f, track.property, weight >= 1 ? target : current + (target - current) * weight);
        }
    }
}

void ClipBinder::restoreOriginals() {
    for (const Original& orig : originals_)
        if (SceneObject* o = orig.object.get()) write(*o, asFadeable(orig.fadeable), orig.property, orig.value);
    // Emptied so that the next apply with originals kept records fresh values.
    originals_.clear();
}

} // namespace bq
