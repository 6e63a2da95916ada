/*
 * Registers each listener with the running audio system when it is enabled and takes it out when
 * it is disabled or destroyed; without a system nothing happens.
 */
#include "platform/audio/AudioListener.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(AudioListener) {}

void AudioListener::onEnable() {
    if (AudioSystem* audio = AudioSystem::current()) audio->addListener(*this);
}

void AudioListener::onDisable() {
    if (AudioSystem* audio = AudioSystem::current()) audio->removeListener(*this);
}

void AudioListener::onDestroy() { onDisable(); }

} // namespace bq
