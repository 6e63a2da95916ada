#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ball/Ball.hpp"
#include "game/camera/FollowCamera.hpp"
#include "game/lives/HeartsManager.hpp"
#include "game/services/GameRemote.hpp"
#include "game/ui/PauseMenu.hpp"
#include "game/ui/Transition.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiTestSupport.hpp"
#include "support/TestEngine.hpp"

namespace bq {

struct PauseMenuInspector {
    static void freshRun() {
        PauseMenu::isRestart = false;
        PauseMenu::lastEasyModeValue = false;
    }
};

namespace test {

/// The flags the game's scenes share, as a fresh run has them, and the services' settings with the
/// cloud kept in the test's own data directory.
inline void freshMenuRun(TestEngine& t) {
    PauseMenuInspector::freshRun();
    PauseMenu::canPause = true;
    Engine& engine = t.engine();
    ServiceSettings settings = ServiceSettings::load(engine.asset("config/services.json"), {}, engine.assetsDir());
    settings.cloudDir = t.dataDir() / "cloud";
    Services::setSettings(settings);
    GameRemote::justOpen = GameRemote::HasInited = false;
    Transition::useReplaySound = false;
    Ball::canMove = true;
    FollowCamera::following = true;
    HeartsManager::justDead = false;
    HeartsManager::stopGame = false;
    Input::reset();
    UiSystem::setPixelsPerDp(1);
}

/// The game's own menus in a headless engine with every system a scene of them uses, on the
/// 1280x720 test screen, the shared flags as a fresh run has them and the start scene's long-lived
/// objects loaded. Clicks take the canvas's reference units (1920x1080, origin top left).
class MenuRig {
public:
    /// Without the input system the test feeds the pointer itself (`click`); with it, scripts do.
    explicit MenuRig(int levelReached = -1, bool scripted = false)
        : t_(scripted ? std::vector<std::string>{"InputSystem", "PhysicsSystem", "AnimSystem", "AudioSystem",
                                                 "UiSystem", "LocaleSystem", "ServicesSystem"}
                      : std::vector<std::string>{"PhysicsSystem", "AnimSystem", "AudioSystem", "UiSystem",
                                                 "LocaleSystem", "ServicesSystem"}) {
        freshMenuRun(t_);
        if (levelReached >= 0) prefs().setInt("levelReached", levelReached);
        t_.engine().loadSceneNow(SceneManager::kStartScene);
    }
    TestEngine& t() { return t_; }
    Engine& engine() { return t_.engine(); }
    Prefs& prefs() { return t_.engine().prefs(); }
    Scene& scene() { return t_.scene(); }

    void selection() {
        engine().loadSceneNow(SceneManager::kLevelSelection);
        frames(1);
    }
    /// Level 1's map as the scene of any build index, so that counters by level can be tried.
    PauseMenu& level(int buildIndex = SceneManager::kFirstLevel) {
        engine().loadSceneNow(engine().asset("levels/level01.tmj"), buildIndex);
        frames(1);
        return menu();
    }
    PauseMenu& menu() { return *engine().findObjectOfType<PauseMenu>(true); }
    /// An object of the active scene by name, shown or not.
    SceneObject& object(const std::string& name) {
        for (const auto& o : scene().objects())
            if (o->name() == name) return *o;
        throw std::runtime_error("no object \"" + name + "\"");
    }

    void click(float x, float y) { test::click(t_, {x * 2 / 3, y * 2 / 3}); }
    void frames(int n) { t_.frames(n); }
    void seconds(float s) { t_.seconds(s); }
    nlohmann::json menus() { return engine().report()["menus"]; }
    static float param(const char* name) {
        float v = 0;
        AudioMixer::current().GetFloat(name, v);
        return v;
    }

private:
    TestEngine t_;
};

} // namespace test
} // namespace bq
