/*
 * Forwards what a component asks for to its scene object, the type registry or the current engine.
 * Delayed calls and coroutines go to the engine's scheduler with this component as their owner,
 * while destruction is only requested from the engine. Apart from the enabled flag, nothing here
 * changes the component's own state directly.
 */
#include "platform/core/Component.hpp"

#include <typeinfo>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

// Needs an owning object, as `name` does: the pointer is followed unchecked.
Transform& Component::transform() const { return object_->transform(); }

const std::string& Component::name() const { return object_->name(); }

// Before awake, or once destruction has begun, only the flag changes. Afterwards the engine is
// told only if liveness really flips: enabling a component on an inactive object leaves it
// dormant.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || !awoken_ || destroying_) return;
    Engine& e = Engine::current();
    if (enabled && object_->activeInHierarchy() && !live_)
        e.makeLive(*this);
    else if (!enabled && live_)
        e.makeDormant(*this, false);
}

// `typeid(*this)` gives the most derived class at run time, so a base pointer still finds the
// registration of the real type.
const ComponentType* Component::type() const { return Registry::instance().find(std::type_index(typeid(*this))); }

std::string Component::typeName() const {
    const ComponentType* t = type();
    return t ? t->name : typeid(*this).name();
}

void Component::invoke(const std::string& method, float delaySeconds) {
    Engine::current().scheduler().invoke(*this, method, delaySeconds);
}

void Component::invokeRepeating(const std::string& method, float delaySeconds, float repeatSeconds) {
    Engine::current().scheduler().invoke(*this, method, delaySeconds, repeatSeconds);
}

void Component::cancelInvoke(const std::string& method) { Engine::current().scheduler().cancel(*this, method); }

void Component::cancelInvoke() { Engine::current().scheduler().cancelAll(*this); }

bool Component::isInvoking(const std::string& method) const {
    return Engine::current().scheduler().isInvoking(*this, method);
}

bool Component::callMethod(const std::string& method) {
    const ComponentType* t = type();
    const MethodInfo* m = t ? t->method(method) : nullptr;
    if (!m) {
        Log::error("Trying to Invoke method: ", typeName(), ".", method, " couldn't be called.");
        return false;
    }
    // Methods called by name get an empty argument list.
    m->call(*this, {});
    return true;
}

// The id 0 means that nothing was started; it is returned when the component has no object or the
// object is inactive in the hierarchy. The component's own enabled flag isn't consulted.
CoroutineId Component::startCoroutine(Task task) {
    if (!object_ || !object_->activeInHierarchy()) {
        Log::error("Coroutine couldn't be started because the game object '", object_ ? object_->name() : "?",
                   "' is inactive!");
        return 0;
    }
    return Engine::current().scheduler().start(*this, std::move(task));
}

void Component::stopCoroutine(CoroutineId id) { Engine::current().scheduler().stop(id); }

void Component::stopAllCoroutines() { Engine::current().scheduler().stopAll(*this); }

void Component::destroy(float delaySeconds) { Engine::current().requestDestroy(*this, delaySeconds); }

} // namespace bq
