#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Transform.hpp"

namespace bq {

class Scene;

/// A thing in a scene: name, tag, layer, active flag, transform, components.
/// Owned by its scene; everything else refers to it through `Handle<SceneObject>`.
/// Create objects with `Scene::createObject` or by loading a scene file, never with `new`.
class SceneObject : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool compareTag(const std::string& tag) const { return tag_ == tag; }
    [[nodiscard]] int layer() const { return layer_; }
    /// 0 to 31: a layer is a bit of the physics masks (the scene loader rejects others).
    void setLayer(int layer) {
        layer_ = layer < 0 ? 0 : layer > 31 ? 31 : layer;
        Transform::noteChange(); // physics refilters on a change it sees
    }

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    [[nodiscard]] Scene& scene() const { return *scene_; }

    /// Activation: deactivating runs `onDisable` on every live component below and stops
    /// their timed sequences; activating awakes what has not awoken and runs `onEnable`.
    void setActive(bool active);
    [[nodiscard]] bool activeSelf() const { return active_; }
    [[nodiscard]] bool activeInHierarchy() const;

    // Hierarchy. Children keep their order; `worldPositionStays` keeps the world pose.
    [[nodiscard]] SceneObject* parent() const { return parent_; }
    void setParent(SceneObject* parent, bool worldPositionStays = true);
    [[nodiscard]] const std::vector<SceneObject*>& children() const { return children_; }
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] SceneObject* child(int index) const;
    [[nodiscard]] int siblingIndex() const;
    void setSiblingIndex(int index);
    [[nodiscard]] bool isChildOf(const SceneObject& ancestor) const;

    // Components, in the order they were added.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// Adds a component made elsewhere (the registry's factory); awakes it when the object is live.
    Component& attach(std::unique_ptr<Component> component);
    /// Like `attach`, but leaves the creation step to the caller (loaders set fields first).
    Component& attachDormant(std::unique_ptr<Component> component);

    template <class T> [[nodiscard]] T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) return t;
        return nullptr;
    }
    template <class T> [[nodiscard]] std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) out.push_back(t);
        return out;
    }
    /// This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T> [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (SceneObject* ch : children_)
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : getComponents<T>())
            out.push_back(t);
        for (SceneObject* ch : children_)
            ch->getComponentsInChildren<T>(out, includeInactive);
    }
    /// This object first, then each parent up to the root.
    template <class T> [[nodiscard]] T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The first component whose registered type name is `typeName`.
    [[nodiscard]] Component* getComponent(const std::string& typeName) const;

    /// Deferred destruction of this object and everything below it, at the end of the frame.
    void destroy(float delaySeconds = 0.0f);
    [[nodiscard]] bool isDestroying() const { return destroying_; }

    /// Where the object came from, so copies can be made from the same description.
    struct Source;
    [[nodiscard]] const std::shared_ptr<const Source>& source() const { return source_; }
    void setSource(std::shared_ptr<const Source> source) { source_ = std::move(source); }

private:
    friend class Scene;
    friend class Engine;

    void activateTree();   // the object became active in the hierarchy
    void deactivateTree(); // the object stopped being active in the hierarchy

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool destroying_ = false;
    bool inScene_ = false; // false while a loader is still building it
    Transform transform_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const Source> source_;
};

} // namespace bq
