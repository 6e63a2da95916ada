#pragma once
#include <string>

#include "platform/core/Coroutine.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Object.hpp"

namespace bq {

class SceneObject;
class Transform;
struct ComponentType;
// Defined by platform/physics and platform/input; declared here so that any
// component can receive their callbacks without core knowing either layer.
class Collider2D;
class Collision2D;
struct PointerEventData;

/// Base of every behaviour attached to a scene object.
///
/// Lifecycle, all on the main thread:
/// - `awake`: once, when the component first belongs to an object that is active
///   in an active scene (at once for a component added at run time to such an object).
///   Fields from the scene file are already set; other objects may not have awoken yet.
/// - `onEnable` / `onDisable`: whenever the component becomes live (enabled and its object
///   active in the hierarchy) or stops being live. `onDisable` also runs before `onDestroy`.
/// - `start`: once, before the first `fixedUpdate` or `update` the component gets.
/// - `fixedUpdate`: every physics step (0.02 s of scaled time; `Time::deltaTime` is the step).
/// - `update`, then `lateUpdate`: once per frame, on scaled time.
/// - `onDestroy`: once, at the end of the frame in which it or its object was destroyed.
/// Contact callbacks run after the physics step, never inside Box2D: they may
/// change the world freely. No hook may delete its own object; call `destroy`.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Physics contacts, delivered after the step to the components of both objects.
    virtual void onCollisionEnter2D(const Collision2D&) {}
    virtual void onCollisionStay2D(const Collision2D&) {}
    virtual void onCollisionExit2D(const Collision2D&) {}
    virtual void onTriggerEnter2D(Collider2D&) {}
    virtual void onTriggerStay2D(Collider2D&) {}
    virtual void onTriggerExit2D(Collider2D&) {}

    // The primary pointer over this object's colliders.
    virtual void onMouseDown() {}
    virtual void onMouseDrag() {}
    virtual void onMouseUp() {}
    virtual void onMouseEnter() {}
    virtual void onMouseExit() {}

    // Pointer events over interface elements (the topmost raycast target gets them).
    virtual void onPointerDown(const PointerEventData&) {}
    virtual void onPointerUp(const PointerEventData&) {}
    virtual void onPointerClick(const PointerEventData&) {}
    virtual void onPointerEnter(const PointerEventData&) {}
    virtual void onPointerExit(const PointerEventData&) {}
    virtual void onBeginDrag(const PointerEventData&) {}
    virtual void onDrag(const PointerEventData&) {}
    virtual void onEndDrag(const PointerEventData&) {}

    // Application events: focus loss and pause come from the window; quit once at shutdown.
    virtual void onApplicationFocus(bool /*hasFocus*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

    [[nodiscard]] SceneObject& gameObject() const { return *object_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] const std::string& name() const;

    /// The enabled flag of this component (its object may still be inactive).
    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and on an object active in the hierarchy: the hooks run.
    [[nodiscard]] bool isActiveAndEnabled() const { return live_; }

    /// The registered type, or nullptr for an unregistered test helper.
    [[nodiscard]] const ComponentType* type() const;
    /// The registered type name, or the C++ type name when unregistered.
    [[nodiscard]] std::string typeName() const;

    // Delayed calls by method name (registered methods), on scaled time.
    void invoke(const std::string& method, float delaySeconds);
    void invokeRepeating(const std::string& method, float delaySeconds, float repeatSeconds);
    void cancelInvoke(const std::string& method);
    void cancelInvoke();
    [[nodiscard]] bool isInvoking(const std::string& method) const;
    /// Calls a registered method by name at once; logs and returns false when there is none.
    bool callMethod(const std::string& method);

    // Timed sequences; they stop when this component is destroyed or its object deactivated.
    CoroutineId startCoroutine(Task task);
    void stopCoroutine(CoroutineId id);
    void stopAllCoroutines();

    /// Deferred destruction of this component alone, at the end of the frame (or after a delay).
    void destroy(float delaySeconds = 0.0f);
    [[nodiscard]] bool isDestroying() const { return destroying_; }

private:
    friend class SceneObject;
    friend class Engine;
    friend class Scene;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool destroying_ = false;
    int liveSlot_ = -1; // index in the engine's live list while live
};

} // namespace bq
