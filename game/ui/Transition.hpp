#pragma once
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Coroutine.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Animator;
class AudioSource;
class StageTransitionMgr;

/// Every change of scene between the menus and into a level: the covering animation, the time
/// scale and the two pause parameters of the mixer put back, a button sound, a wait, the load,
/// and menu or in-game music.
class Transition : public Component {
public:
    /// Covers the screen; trigger "Start". Taken from child 11 of "Canvas" when not authored.
    Handle<Animator> transition;
    float transitionTime = 1;                      // seconds of scaled time between the trigger and the load
    AudioMixerGroup ingameMusic;                   // receives "MusicLowPass"
    AudioMixerGroup GameplaySFX;                   // receives "GameplaySFXVolume"
    AudioClip bubbleButton;                        // played when a level is loaded
    AudioClip StartSceneButton;                    // played when the level selection is loaded
    Handle<AudioSource> source;                    // the source on this object, taken at start
    Handle<StageTransitionMgr> stageTransitionMgr; // only in the level selection
    Handle<SceneObject> loginBtn;
    Handle<SceneObject> maxLevelConfirmObject; // shown instead of loading level 57
    bool useMaxLevelConfirm = false;

    /// The next `LoadScene(0)` plays no button sound; every `LoadScene(0)` clears it.
    static inline bool useReplaySound = false;

    /// The build index of the active scene.
    [[nodiscard]] static int LevelIndex();

    /// Changes to the scene with that build index behind the covering animation. A second call
    /// while a change is under way is ignored, so a double tap loads once.
    void LoadScene(int levelIndex);
    /// A change of scene has been started and not yet carried out.
    [[nodiscard]] bool loading() const { return loading_; }

    void start() override;

private:
    Task LoadLevel(int levelIndex);
    bool loading_ = false;
};

} // namespace bq
