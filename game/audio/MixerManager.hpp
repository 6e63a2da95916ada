#pragma once
#include <string>

#include "platform/audio/AudioMixer.hpp"
#include "platform/core/Component.hpp"

namespace bq {

/// Sets three of the mixer's exposed parameters from controls or animations in a scene.
class MixerManager : public Component {
public:
    std::string masterMixer = "audio/mixer.json"; // the mixer asset; parameters go to the mixer of each group
    AudioMixerGroup busMusic;
    AudioMixerGroup busSFX;

    void SetSFXLvl(float sfxLvl);     // "sfxLvl", dB
    void SetMusicLvl(float musicLvl); // "musicLvl", dB
    void PauseLowpass();              // "Lowpass" 8000 Hz
    void UnpauseLowpass();            // "Lowpass" 22000 Hz

private:
    void set(const AudioMixerGroup& bus, const char* field, const char* parameter, float value);
};

} // namespace bq
