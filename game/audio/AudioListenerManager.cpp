/*
 * Moves its own scene object to a target's position late in each frame. The target is a static
 * handle set through SetAudioListenerPos, so it can be given before a manager exists. Instance and
 * awake together keep one manager registered, whichever of them runs first.
 */
#include "game/audio/AudioListenerManager.hpp"

#include "platform/audio/AudioListener.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"

namespace bq {

AudioListenerManager& AudioListenerManager::Instance() {
    if (AudioListenerManager* m = instance.get(); m && !m->isDestroying()) return *m;
    Engine& engine = Engine::current();
    if (AudioListenerManager* found = engine.findObjectOfType<AudioListenerManager>()) {
        instance = Handle<AudioListenerManager>(found);
        return *found;
    }
    SceneObject& holder = engine.activeScene().createObject("SingletonController");
    auto made = std::make_unique<AudioListenerManager>();
    AudioListenerManager& ref = *made;
    // Registered before it is attached, so that awake finds this manager in instance and not an
    // older one.
    instance = Handle<AudioListenerManager>(ref);
    holder.attach(std::move(made));
    engine.dontDestroyOnLoad(holder);
    // Normally authored next to the manager; one made here would otherwise hear nothing.
    if (!engine.findObjectOfType<AudioListener>()) holder.addComponent<AudioListener>();
    return ref;
}

void AudioListenerManager::SetAudioListenerPos(Transform& ballPos) {
    ballPosRef = Handle<SceneObject>(ballPos.gameObject());
}

void AudioListenerManager::awake() {
    // A manager that is being destroyed does not count, so its successor can register. A true
    // duplicate takes its whole scene object with it.
    if (AudioListenerManager* m = instance.get(); m && m != this && !m->isDestroying()) {
        gameObject().destroy();
        return;
    }
    instance = Handle<AudioListenerManager>(*this);
    Engine::current().dontDestroyOnLoad(gameObject());
}

void AudioListenerManager::lateUpdate() {
    // Without a ball, or once the target is gone, the listener stays where it was last.
    if (!Engine::current().findWithTag("ball")) return;
    if (SceneObject* target = ballPosRef.get(); target && !target->isDestroying())
        transform().setPosition(target->transform().position());
}

BQ_COMPONENT(AudioListenerManager) {}

} // namespace bq
