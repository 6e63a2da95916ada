/*
 * Passes volume and low-pass changes on to the mixer that owns the music or effects group. The
 * public setters all go through set, which reports an unassigned group or an unknown parameter in
 * the log and otherwise carries on.
 */
#include "game/audio/MixerManager.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

// field serves only the error message; parameter is the name looked up in the mixer.
void MixerManager::set(const AudioMixerGroup& bus, const char* field, const char* parameter, float value) {
    if (!bus) {
        Log::error("MixerManager on \"", gameObject().name(), "\": ", field, " is not set");
        return;
    }
    if (!bus.audioMixer().SetFloat(parameter, value))
        Log::warning("MixerManager: the mixer of \"", bus.name(), "\" exposes no \"", parameter, "\"");
}

void MixerManager::SetSFXLvl(float sfxLvl) { set(busSFX, "busSFX", "sfxLvl", sfxLvl); }
void MixerManager::SetMusicLvl(float musicLvl) { set(busMusic, "busMusic", "musicLvl", musicLvl); }
void MixerManager::PauseLowpass() { set(busMusic, "busMusic", "Lowpass", 8000.0f); }
// 22000 Hz lies above human hearing, so the music sounds unfiltered again.
void MixerManager::UnpauseLowpass() { set(busMusic, "busMusic", "Lowpass", 22000.0f); }

// Scene data refers to these strings, so they must stay the same even if a member is renamed.
BQ_COMPONENT(MixerManager) {
    type.field("masterMixer", &MixerManager::masterMixer)
        .field("busMusic", &MixerManager::busMusic)
        .field("busSFX", &MixerManager::busSFX)
        .method("SetSFXLvl", &MixerManager::SetSFXLvl)
        .method("SetMusicLvl", &MixerManager::SetMusicLvl)
        .method("PauseLowpass", &MixerManager::PauseLowpass)
        .method("UnpauseLowpass", &MixerManager::UnpauseLowpass);
}

} // namespace bq
