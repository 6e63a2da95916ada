#pragma once
// OpenAL with or without OpenAL Soft's extensions. BONQUIL_AUDIO_EFX is 1 in the native build
// (loopback device, EFX low-pass) and 0 in the browser build, whose OpenAL has neither: there the
// game's sound plays unfiltered, and a headless run (none in a browser) would have no mix.
#ifndef BONQUIL_AUDIO_EFX
#define BONQUIL_AUDIO_EFX 1
#endif

#include <AL/al.h>
#include <AL/alc.h>

#if BONQUIL_AUDIO_EFX
#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>
#include <AL/efx.h>
#else
// Stand-ins that are never reached with effect: the loopback extension is reported absent and
// EFX too, so the device takes the paths that need neither.
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_FLOAT_SOFT 0x1406
#define ALC_HRTF_SOFT 0x1992
#define AL_DIRECT_FILTER 0x20005
#define AL_FILTER_NULL 0x0000
#define AL_FILTER_TYPE 0x8001
#define AL_FILTER_LOWPASS 0x0001
#define AL_LOWPASS_GAIN 0x0001
#define AL_LOWPASS_GAINHF 0x0002
inline ALCdevice* alcLoopbackOpenDeviceSOFT(const ALCchar*) { return nullptr; }
inline ALCboolean alcIsRenderFormatSupportedSOFT(ALCdevice*, ALCsizei, ALCenum, ALCenum) { return ALC_FALSE; }
inline void alcRenderSamplesSOFT(ALCdevice*, ALCvoid*, ALCsizei) {}
inline void alGenFilters(ALsizei, ALuint*) {}
inline void alDeleteFilters(ALsizei, const ALuint*) {}
inline void alFilteri(ALuint, ALenum, ALint) {}
inline void alFilterf(ALuint, ALenum, ALfloat) {}
#endif
