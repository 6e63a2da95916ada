/*
 * Keeps the object tree and turns changes of flag, parent or component set into engine calls that
 * awaken components and make them live or dormant. Both setActive and setParent compare
 * activeInHierarchy before and after the change and walk the subtree only when the answer flips.
 * Each object sits in exactly one sibling list, its parent's or the scene's roots. Hooks run
 * inside these walks and may change the tree, so state is checked again after each engine call.
 */
#include "platform/core/SceneObject.hpp"

#include <algorithm>
#include <cassert>

#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"

namespace bq {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    // Only this object's own flag counts here; while it is false, attach and setActive run no
    // hooks.
    return inScene_;
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    // Sampled before the flag changes. Under an inactive parent both answers are false, so only
    // the flag is stored and the hooks wait for the parent.
    const bool was = activeInHierarchy();
    active_ = active;
    const bool now = activeInHierarchy();
    if (!was && now)
        activateTree();
    else if (was && !now)
        deactivateTree();
}

void SceneObject::activateTree() {
    Engine& e = Engine::current();
    // Index loops: a hook may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy()) return; // a hook deactivated us again
        Component& c = *components_[i];
        if (c.destroying_) continue;
        // A disabled component is awoken too, but only an enabled one goes live. The state is read
        // again below because awaking may have changed it.
        if (!c.awoken_) e.awaken(c);
        if (c.enabled_ && !c.live_ && activeInHierarchy()) e.makeLive(c);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        SceneObject* ch = children_[i];
        // A child switched off by its own flag keeps its whole subtree dormant until that flag is
        // set.
        if (ch->active_ && activeInHierarchy()) ch->activateTree();
    }
}

void SceneObject::deactivateTree() {
    Engine& e = Engine::current();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.live_) e.makeDormant(c, true);
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->active_) children_[i]->deactivateTree();
}

void SceneObject::setParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    assert(parent != this && (!parent || !parent->isChildOf(*this)) && "a parent cannot be its own descendant");
    if (parent && &parent->scene() != scene_) {
        // Moving across scenes (into or out of the persistent set) goes through the root first.
        setParent(nullptr, worldPositionStays);
        SceneObject* root = this;
        scene_->moveTree(*root, parent->scene());
    }
    // The world pose must be read before relinking, since afterwards it would be worked out
    // through the new parent.
    const Vec3 worldPos = transform_.position();
    const float worldRot = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();
    const bool was = activeInHierarchy();

    if (parent_)
        std::erase(parent_->children_, this);
    else
        scene_->removeRoot(this);
    parent_ = parent;
    Transform::noteChange();
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene_->addRoot(this);

    if (worldPositionStays) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        const Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent scale of 2 gives local scale 3. A parent scale of 0 has no
        // inverse, so the world value is kept as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    } else {
        transform_.setLocalPosition(transform_.localPosition()); // bump the version: the world pose moved
    }
    const bool now = activeInHierarchy();
    if (!was && now)
        activateTree();
    else if (was && !now)
        deactivateTree();
}

SceneObject* SceneObject::child(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

int SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    std::erase(list, this);
    // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C. Negative
    // values go first, too large ones last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

Component& SceneObject::attachDormant(std::unique_ptr<Component> component) {
    component->object_ = this;
    components_.push_back(std::move(component));
    // The reference stays good when the vector grows, because the component itself lives on the
    // heap.
    return *components_.back();
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = attachDormant(std::move(component));
    if (activeInHierarchy()) {
        Engine& e = Engine::current();
        e.awaken(c);
        // Awaking may have disabled or destroyed the component, deactivated the object, or already
        // made the component live, so each is checked first.
        if (c.enabled_ && !c.live_ && activeInHierarchy() && !c.destroying_) e.makeLive(c);
    }
    return c;
}

Component* SceneObject::getComponent(const std::string& typeName) const {
    for (const auto& c : components_) {
        if (c->isDestroying()) continue;
        // Walking up the base types lets a base's name find a derived component; the one added
        // first wins.
        for (const ComponentType* t = c->type(); t; t = t->base())
            if (t->name == typeName) return c.get();
    }
    return nullptr;
}

void SceneObject::destroy(float delaySeconds) { Engine::current().requestDestroy(*this, delaySeconds); }

} // namespace bq
