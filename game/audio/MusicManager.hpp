#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

/// Music and stingers from audio sources of one long-lived component: the right music at
/// start, menu or in-game music on request, stingers and button sounds behind the music and
/// sound switches ("MUSIC_State", "SFX_State").
class MusicManager : public Component {
public:
    Handle<AudioSource> inGameMusic;
    Handle<AudioSource> mainMenuMusic;
    Handle<AudioSource> winMusic;
    Handle<AudioSource> loseMusic;
    Handle<AudioSource> retryMusic;
    Handle<AudioSource> auxButton;
    Handle<AudioSource> retryButton;
    Handle<AudioSource> retryButton2;
    /// The in-game track of each stage (levels 1-28, 29-56, 57-84), given to `inGameMusic`
    /// before it plays; empty keeps the clip authored on the source.
    std::vector<AudioClip> stageMusic;
    /// Keep this manager's scene object across scene loads; a later copy (the start scene
    /// loaded again) removes its own object while this one lives, so the music never doubles.
    bool keepAcrossScenes = false;

    /// The registered manager; found in the loaded scenes, or made (without sources) on a new
    /// "SingletonController" that survives scene loads.
    static MusicManager& Instance();

    void PlayMenuMusic();
    void PlayInGameMusic();
    void PauseSFX();
    void PauseInGamemusic();
    void PlayWinMusic();
    void PlayLoseMusic();
    void PlayRetryMusic();
    void PlayButton();
    void PlayAuxButton();
    void PlayRetryBtn();

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onApplicationQuit() override;

private:
    AudioSource* source(const Handle<AudioSource>& h, const char* field) const;
    void playGated(const char* key, const Handle<AudioSource>& h, const char* field) const;
    void applyStageClip();
    /// A level of another stage plays that stage's song, however it was reached.
    void sceneLoaded();
    int sceneLoadedSubscription_ = -1;

    std::string sceneName;
    bool madeByInstance_ = false;
    static inline Handle<MusicManager> instance;
};

} // namespace bq
