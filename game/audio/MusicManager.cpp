/*
 * Chooses which of two tracks, menu or in-game, plays, and plays stingers and button sounds,
 * through audio sources set on one component. At start a track is picked by scene name, then the
 * stored switches are applied, and that step picks again by build index. Later scene loads swap
 * the in-game clip when the level belongs to another stage. One registered handle is shared by the
 * callers of Instance, and awake decides which manager holds it. The switches are read from the
 * preferences at each request, and one that was never stored counts as on.
 */
#include "game/audio/MusicManager.hpp"

#include "game/common/PrefsKeys.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"

namespace bq {
namespace {

// The gates play only on "ON"; the switches silence only on "OFF". A stray value plays nothing
// new and silences nothing already there.
bool switchOn(const char* key) { return Engine::current().prefs().getString(key, PrefsKeys::On) == PrefsKeys::On; }
bool switchOff(const char* key) { return Engine::current().prefs().getString(key, PrefsKeys::On) == PrefsKeys::Off; }

// Build index to stage: levels 1-28 are stage 0 (build indices 2-29), and so on.
int stageOf(int buildIndex) { return buildIndex < SceneManager::kFirstLevel ? -1 : (buildIndex - 2) / 28; }

} // namespace

// Tries the registered handle, then the loaded scenes, and makes a manager last. A registered
// manager that is being destroyed is passed over, so callers do not get a reference to one on its
// way out.
MusicManager& MusicManager::Instance() {
    if (MusicManager* m = instance.get(); m && !m->isDestroying()) return *m;
    Engine& engine = Engine::current();
    if (MusicManager* found = engine.findObjectOfType<MusicManager>()) {
        instance = Handle<MusicManager>(found);
        return *found;
    }
    Log::debug("Creating Music");
    SceneObject& holder = engine.activeScene().createObject("SingletonController");
    auto made = std::make_unique<MusicManager>();
    made->madeByInstance_ = true;
    MusicManager& ref = *made;
    // Registered before attach, so that awake finds itself in the handle and does not take this
    // manager for a second one.
    instance = Handle<MusicManager>(ref);
    holder.attach(std::move(made));
    engine.dontDestroyOnLoad(holder);
    return ref;
}

void MusicManager::awake() {
    MusicManager* registered = instance.get();
    const bool other = registered && registered != this && !registered->isDestroying();
    if (keepAcrossScenes) {
        // A copy gives way only to a manager that also stays across scenes. If the registered one
        // belongs to its scene alone, this copy lives on but leaves the registration as it is. The
        // early return comes before the subscription, so the id stays -1 and onDestroy has nothing
        // to undo.
        if (other && registered->keepAcrossScenes) {
            gameObject().destroy();
            return;
        }
        Engine::current().dontDestroyOnLoad(gameObject());
    }
    if (!other) instance = Handle<MusicManager>(*this);
    sceneLoadedSubscription_ = Engine::current().sceneLoaded.subscribe([self = Handle<MusicManager>(*this)](Scene&) {
        if (MusicManager* m = self.get()) m->sceneLoaded();
    });
}

void MusicManager::onDestroy() {
    // The engine may already be gone at shutdown, hence tryCurrent.
    if (Engine* engine = Engine::tryCurrent(); engine && sceneLoadedSubscription_ >= 0)
        engine->sceneLoaded.unsubscribe(sceneLoadedSubscription_);
}

void MusicManager::sceneLoaded() {
    AudioSource* s = inGameMusic.get();
    if (!s) return;
    const std::string was = s->clip.name();
    applyStageClip();
    // Restarts only when the clip changed while playing: moving between two levels of one stage
    // lets the song run on, and a silent source stays silent.
    if (s->clip.name() != was && s->isPlaying()) {
        s->Stop();
        s->Play();
    }
}

AudioSource* MusicManager::source(const Handle<AudioSource>& h, const char* field) const {
    AudioSource* s = h.get();
    // The manager that Instance makes has no sources by design; only an authored one is at fault.
    if (!s && !madeByInstance_) Log::error("MusicManager on \"", gameObject().name(), "\": ", field, " is not set");
    return s;
}

void MusicManager::playGated(const char* key, const Handle<AudioSource>& h, const char* field) const {
    if (!switchOn(key)) return;
    if (AudioSource* s = source(h, field)) s->Play();
}

void MusicManager::applyStageClip() {
    AudioSource* s = inGameMusic.get();
    const int stage = stageOf(Engine::current().activeScene().buildIndex());
    if (!s || stage < 0 || stageMusic.empty()) return;
    // The stage is capped at the last entry, so later levels reuse the last song. Build index 30
    // gives (30 - 2) / 28 = 1, the second entry; with three entries, index 86 gives 3 and is
    // capped to 2. The test above keeps out a negative stage and an empty list, which would both
    // wrap as unsigned values.
    const AudioClip& clip = stageMusic[std::min<std::size_t>(stage, stageMusic.size() - 1)];
    if (clip) s->clip = clip;
}

void MusicManager::start() {
    sceneName = Engine::current().activeScene().name();
    if (sceneName == "StartScene" || sceneName == "LevelSelect") {
        PlayMenuMusic();
    } else if (AudioSource* s = inGameMusic.get()) {
        applyStageClip();
        s->Play();
    }
    // The switches come after the track has been started, so a source that was just started is
    // still disabled when its switch is off.
    PauseSFX();
    PauseInGamemusic();
}

void MusicManager::PlayMenuMusic() {
    if (AudioSource* s = source(inGameMusic, "inGameMusic")) s->Stop();
    AudioSource* menu = source(mainMenuMusic, "mainMenuMusic");
    // A menu track already playing is left alone, volume included, so going from one menu scene to
    // another does not restart it.
    if (!menu || menu->isPlaying()) return;
    menu->volume = 1;
    menu->Play();
}

void MusicManager::PlayInGameMusic() {
    if (AudioSource* s = source(mainMenuMusic, "mainMenuMusic")) s->Stop();
    if (AudioSource* s = source(inGameMusic, "inGameMusic")) {
        applyStageClip();
        s->Play();
    }
}

// Turns the sources on as well as off, so it is called again after the switch changes. The win and
// lose stingers also depend on the music switch, which their play methods read.
void MusicManager::PauseSFX() {
    const bool on = !switchOff(PrefsKeys::SFX_State);
    for (const auto& [h, field] : {std::pair{&winMusic, "winMusic"},
                                   {&loseMusic, "loseMusic"},
                                   {&auxButton, "auxButton"},
                                   {&retryButton, "retryButton"}})
        if (AudioSource* s = source(*h, field)) s->setEnabled(on);
}

// Applies the music switch in both directions. When it is not off, this also starts the track that
// fits the scene's build index, so a call restarts music as well as enabling it.
void MusicManager::PauseInGamemusic() {
    AudioSource* game = source(inGameMusic, "inGameMusic");
    AudioSource* menu = source(mainMenuMusic, "mainMenuMusic");
    if (switchOff(PrefsKeys::MUSIC_State)) {
        if (game) game->setEnabled(false);
        if (menu) menu->setEnabled(false);
        return;
    }
    if (game) game->setEnabled(true);
    if (menu) menu->setEnabled(true);
    // The other track stops: a scene off the build list may have started it by its name.
    if (Engine::current().activeScene().buildIndex() >= SceneManager::kFirstLevel) {
        if (menu) menu->Stop();
        if (game) {
            applyStageClip();
            game->Play();
        }
    } else if (menu) {
        if (game) game->Stop();
        menu->Play();
    }
}

void MusicManager::PlayWinMusic() { playGated(PrefsKeys::MUSIC_State, winMusic, "winMusic"); }
void MusicManager::PlayLoseMusic() { playGated(PrefsKeys::MUSIC_State, loseMusic, "loseMusic"); }
void MusicManager::PlayRetryMusic() { playGated(PrefsKeys::MUSIC_State, retryMusic, "retryMusic"); }
void MusicManager::PlayButton() { playGated(PrefsKeys::MUSIC_State, retryButton, "retryButton"); }
void MusicManager::PlayAuxButton() { playGated(PrefsKeys::MUSIC_State, auxButton, "auxButton"); }
void MusicManager::PlayRetryBtn() { playGated(PrefsKeys::SFX_State, retryButton2, "retryButton2"); }

void MusicManager::onApplicationQuit() { Engine::current().prefs().setInt(PrefsKeys::IsFirstTimeLoadingVideo, 0); }

BQ_COMPONENT(MusicManager) {
    type.field("inGameMusic", &MusicManager::inGameMusic)
        .field("mainMenuMusic", &MusicManager::mainMenuMusic)
        .field("winMusic", &MusicManager::winMusic)
        .field("loseMusic", &MusicManager::loseMusic)
        .field("retryMusic", &MusicManager::retryMusic)
        .field("auxButton", &MusicManager::auxButton)
        .field("retryButton", &MusicManager::retryButton)
        .field("retryButton2", &MusicManager::retryButton2)
        .field("stageMusic", &MusicManager::stageMusic)
        .field("keepAcrossScenes", &MusicManager::keepAcrossScenes)
        .method("PlayMenuMusic", &MusicManager::PlayMenuMusic)
        .method("PlayInGameMusic", &MusicManager::PlayInGameMusic)
        .method("PauseSFX", &MusicManager::PauseSFX)
        .method("PauseInGamemusic", &MusicManager::PauseInGamemusic)
        .method("PlayWinMusic", &MusicManager::PlayWinMusic)
        .method("PlayLoseMusic", &MusicManager::PlayLoseMusic)
        .method("PlayRetryMusic", &MusicManager::PlayRetryMusic)
        .method("PlayButton", &MusicManager::PlayButton)
        .method("PlayAuxButton", &MusicManager::PlayAuxButton)
        .method("PlayRetryBtn", &MusicManager::PlayRetryBtn);
}

} // namespace bq
