#include "game/audio/AudioPoolManager.hpp"

#include <algorithm>

#include "game/audio/AudioSourceController.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"

namespace bq {

AudioPoolManager& AudioPoolManager::Instance() {
    if (AudioPoolManager* m = instance.get(); m && !m->isDestroying()) return *m;
    Engine& engine = Engine::current();
    if (AudioPoolManager* found = engine.findObjectOfType<AudioPoolManager>()) {
        instance = Handle<AudioPoolManager>(found);
        return *found;
    }
    Log::debug("Creating AudioPoolManager");
    SceneObject& holder = engine.activeScene().createObject("SingletonController");
    auto made = std::make_unique<AudioPoolManager>();
    AudioPoolManager& ref = *made;
    instance = Handle<AudioPoolManager>(ref); // registered before its creation step sees another
    holder.attach(std::move(made));
    return ref;
}

void AudioPoolManager::awake() {
    if (AudioPoolManager* m = instance.get(); !m || m->isDestroying()) instance = Handle<AudioPoolManager>(*this);
}

AudioSourceController& AudioPoolManager::GetController() {
    ++handedOut_;
    SceneObject& o = Engine::current().activeScene().createObject("AudioController");
    return o.addComponent<AudioSourceController>();
}

void AudioPoolManager::PutController(AudioSourceController& controller) {
    const Handle<AudioSourceController> h(controller);
    if (std::find(pool.begin(), pool.end(), h) != pool.end()) return;
    // A controller is never handed out twice, so a released one would only pile up, each still
    // stepped every frame and holding its source: it goes at the end of the frame instead, and a
    // holder's handle then reads as absent.
    std::erase_if(pool, [](const Handle<AudioSourceController>& c) { return !c; });
    pool.push_back(h);
    controller.gameObject().destroy();
}

BQ_COMPONENT(AudioPoolManager) {}

} // namespace bq
