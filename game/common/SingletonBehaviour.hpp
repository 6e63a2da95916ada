#pragma once
#include <typeinfo>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"

namespace bq {

/// Base of the single-instance services: one registered instance per concrete T,
/// found in the loaded scenes or made on first use. T derives from SingletonBehaviour<T>.
template <class T> class SingletonBehaviour : public Component {
public:
    /// The registered instance; never none (one is made, with an error line, when none exists).
    static T& Instance() {
        if (T* registered = instance.get(); registered && !registered->isDestroying()) return *registered;
        Engine& engine = Engine::current();
        if (T* found = engine.findObjectOfType<T>()) {
            instance = Handle<T>(found);
            return *found;
        }
        const std::string name = typeName();
        Log::error(name + "is nothing");
        SceneObject& holder = engine.activeScene().createObject(name);
        // Register before the creation step runs, so that its own check finds itself.
        auto made = std::make_unique<T>();
        instance = Handle<T>(made.get());
        T& ref = *made;
        holder.attach(std::move(made));
        return ref;
    }

    /// The creation step: a second instance removes itself. A deriving type that has its own
    /// creation step replaces this one (and then runs no duplicate check).
    void awake() override { CheckInstance(); }

    /// True when this is the registered instance; otherwise destroys this component (only) and
    /// returns false.
    bool CheckInstance() {
        if (&Instance() == static_cast<T*>(this)) return true;
        destroy();
        return false;
    }

protected:
    /// A deriving type with its own creation step may make itself the registered instance.
    static void makeInstance(T& registered) { instance = Handle<T>(&registered); }

private:
    static std::string typeName() {
        const ComponentType* t = Registry::instance().find(std::type_index(typeid(T)));
        return t ? t->name : typeid(T).name();
    }

    static inline Handle<T> instance;
};

} // namespace bq
