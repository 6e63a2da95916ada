/*
 * Drives the demonstration of a level's solution from the pause panel to its end, in a headless
 * engine. A rig goes through the start scene into level 5 with known progress saved, raises burst
 * events until the panel offers "Show me", and presses it. The tests then step frames until the
 * demonstration stops, at the gate or on a tap, and read the engine's report, the scene and the
 * saved values. Progress has to be set and flushed before the demonstration begins, because the
 * tests compare against those values afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/ball/Ball.hpp"
#include "game/camera/FollowCamera.hpp"
#include "game/lives/HeartsManager.hpp"
#include "game/services/Achievements.hpp"
#include "game/services/GameRemote.hpp"
#include "game/ui/Demonstration.hpp"
#include "game/ui/MenuRig.hpp"
#include "game/ui/PauseMenu.hpp"
#include "game/ui/Transition.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/services/CloudGameService.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/TestEngine.hpp"

namespace bq {

namespace {

constexpr int kLevel = 5;
// Level 1 has build index 2, after the start scene and the level selection, so level n is at n + 1
// and level 5 at 6.
constexpr int kBuildIndex = kLevel + 1;

/// Level 5 in a headless engine with every system a level uses, the demonstration's included,
/// after a player who has reached it (not won it) and whose save is on disk.
class DemoRig {
public:
    DemoRig()
        : t_({"InputSystem", "PhysicsSystem", "AnimSystem", "AudioSystem", "UiSystem", "LocaleSystem", "ServicesSystem",
              "Demonstration"}) {
        test::freshMenuRun(t_);
        // 5 and 40 are the baselines: the tests expect both numbers again once a demonstration has
        // ended.
        prefs().setInt("levelReached", kLevel);
        prefs().setInt("JumpCount", 40);
        engine().loadSceneNow(SceneManager::kStartScene);
        t_.frames(1);
        // This load takes effect over the following frames, unlike loadSceneNow above, so the
        // frames have to run before anything in the level is looked up.
        SceneManager::loadScene(kBuildIndex);
        t_.frames(2);
        prefs().flush();
    }
    Engine& engine() { return t_.engine(); }
    Prefs& prefs() { return engine().prefs(); }
    // Looked up on each call because loading the level again replaces its objects. A level has to
    // be loaded, as the result is dereferenced.
    PauseMenu& menu() { return *engine().findObjectOfType<PauseMenu>(true); }
    SceneObject* object(const std::string& name) {
        for (const auto& o : engine().activeScene().objects())
            if (o->name() == name) return o.get();
        return nullptr;
    }
    // A name that is not in the scene counts as not shown, and so does an object whose parent is
    // inactive.
    bool shown(const std::string& name) {
        SceneObject* o = object(name);
        return o && o->activeInHierarchy();
    }
    nlohmann::json demo() { return engine().report()["demo"]; }
    void frames(int n) { t_.frames(n); }
    void seconds(float s) { t_.seconds(s); }

    /// Three bursts, then the pause panel and its "Show me".
    void showMe() {
        // Raising the event stands in for a real burst, so the count goes up without the ball
        // being played.
        for (int i = 0; i < PauseMenu::kBurstsBeforeShowMe; ++i)
            HeartsManager::OnDie.raise();
        menu().toggle_Pause();
        // A failed ASSERT leaves only this helper, so callers check Demonstration::running()
        // themselves before going on.
        ASSERT_TRUE(shown("ShowMe"));
        menu().ShowMe();
        frames(2);
    }
    // Flushes first, so a changed value still waiting in memory shows up in the file instead of
    // being missed.
    nlohmann::json onDisk() {
        prefs().flush();
        return nlohmann::json::parse(std::ifstream(prefs().file()));
    }

private:
    test::TestEngine t_;
};

TEST(Demonstration, ThePausePanelOffersItOnlyAfterThreeBurstsOfThisAttempt) {
    DemoRig g;
    PauseMenu& m = g.menu();
    m.toggle_Pause();
    EXPECT_FALSE(g.shown("ShowMe")) << "no burst yet";
    m.toggle_Pause();
    HeartsManager::OnDie.raise();
    HeartsManager::OnDie.raise();
    m.toggle_Pause();
    EXPECT_FALSE(g.shown("ShowMe")) << "two bursts";
    m.toggle_Pause();
    HeartsManager::OnDie.raise();
    m.toggle_Pause();
    EXPECT_TRUE(g.shown("ShowMe"));
    EXPECT_EQ(m.bursts(), 3);
    m.toggle_Pause();

    // Loading the level again replaces the menu that m refers to, which is why g.menu() is asked
    // for anew below.
    SceneManager::loadScene(kBuildIndex); // a new attempt counts afresh
    g.frames(2);
    g.menu().toggle_Pause();
    EXPECT_FALSE(g.shown("ShowMe"));

    EXPECT_TRUE(Demonstration::available(kLevel));
    // 0 and 85 lie just outside the game's levels, 1 to 84.
    EXPECT_FALSE(Demonstration::available(0));
    EXPECT_FALSE(Demonstration::available(85));
    EXPECT_FALSE(Demonstration::begin(85, kBuildIndex)) << "a level with no solution is not shown";
    EXPECT_FALSE(Demonstration::running());
}

// "Show me" replays the proved solution: the ball reaches the gate, the win counts for nothing
// (no reached level, launch count, analytics or achievement), and the level starts again after.
TEST(Demonstration, ShowMeInLevel5PlaysTheSolutionToTheGateAndLeavesTheSaveAsItWas) {
    DemoRig g;
    const std::vector<std::string> unlockedBefore = Achievements::unlockedKeys();
    // The log may not exist yet, so the error_code overload is used and a missing file counts as 0
    // bytes. The size marks where new entries begin, for the failure message at the end.
    const std::uintmax_t analyticsBefore = [&] {
        std::error_code ec;
        const auto n = std::filesystem::file_size(g.prefs().file().parent_path() / "analytics.jsonl", ec);
        return ec ? 0 : n;
    }();
    g.showMe();
    ASSERT_TRUE(Demonstration::running());
    EXPECT_TRUE(g.shown(Demonstration::kBannerName));
    EXPECT_FALSE(g.shown("PausePanel"));
    EXPECT_EQ(g.demo()["shown"], true);
    EXPECT_EQ(g.demo()["level"], kLevel);

    bool gate = false;
    // The limit of 60 * 30 = 1800 frames makes a demonstration that does not end fail the test
    // instead of hanging it.
    for (int i = 0; i < 60 * 30 && Demonstration::running(); ++i) {
        g.frames(1);
        // The win is looked for while the demonstration still runs, because the level is started
        // again afterwards. JumpCount climbs above 40 here and has to be back at 40 below.
        if (HeartsManager::won && Demonstration::running()) {
            gate = true;
            EXPECT_GT(g.prefs().getInt("JumpCount"), 40) << "the demonstration plays as the game does";
        }
    }
    EXPECT_TRUE(gate) << "the solution took the ball into the gate";
    ASSERT_FALSE(Demonstration::running());
    const nlohmann::json demo = g.demo();
    EXPECT_EQ(demo["ended"], true);
    EXPECT_EQ(demo["endedBy"], "gate");
    EXPECT_EQ(demo["atGate"], true);
    g.frames(2);
    EXPECT_EQ(g.engine().activeScene().buildIndex(), kBuildIndex) << "back in the level, a fresh attempt";
    EXPECT_FALSE(g.shown(Demonstration::kBannerName));
    EXPECT_FALSE(g.shown("LevelWinPanel"));

    EXPECT_EQ(g.prefs().getInt("levelReached"), kLevel);
    EXPECT_EQ(g.prefs().getInt("JumpCount"), 40);
    const nlohmann::json disk = g.onDisk();
    EXPECT_EQ(disk["levelReached"], kLevel);
    EXPECT_EQ(disk["JumpCount"], 40);
    EXPECT_EQ(Achievements::unlockedKeys(), unlockedBefore);
    // At most, not equal: the cloud may hold a lower level than the one reached.
    EXPECT_LE(Services::cloud().savedLevel(), kLevel) << "nothing went to the cloud";
    std::ifstream analytics(g.prefs().file().parent_path() / "analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(analytics)), {});
    EXPECT_EQ(all.find("LEVEL_COMPLETE"), std::string::npos) << all.substr(analyticsBefore);
}

// The player's tap ends it and reaches nothing else (neither the ball nor a control), and the
// player is back where the demonstration was asked for.
TEST(Demonstration, ATapEndsItAndGoesBackWhereThePlayerCameFrom) {
    DemoRig g;
    g.showMe();
    ASSERT_TRUE(Demonstration::running());
    g.seconds(2);
    InputSystem& input = *g.engine().system<InputSystem>();
    // Script times are on the input system's own clock, so the tap is placed relative to now: down
    // at 0.5 s and up at 0.6 s. The 0.4 s step stops short of it, and the further 0.2 s brings the
    // total to 0.6 s.
    const double t = input.scriptTime() + 0.5;
    input.play(InputScript::parse(
                   nlohmann::json{{"events",
                                   {{{"t", t}, {"type", "down"}, {"x", 640}, {"y", 360}, {"space", "screen"}},
                                    {{"t", t + 0.1}, {"type", "up"}, {"x", 640}, {"y", 360}, {"space", "screen"}}}}},
                   "tap.json"),
               "tap.json");
    g.seconds(0.4f);
    EXPECT_TRUE(Demonstration::running()) << "not before the tap";
    g.seconds(0.2f);
    EXPECT_FALSE(Demonstration::running());
    EXPECT_EQ(g.demo()["endedBy"], "tap");
    g.frames(2);
    EXPECT_EQ(g.engine().activeScene().buildIndex(), kBuildIndex);
    EXPECT_FALSE(g.shown(Demonstration::kBannerName));
    EXPECT_EQ(g.prefs().getInt("levelReached"), kLevel);
    EXPECT_FALSE(input.driving());
}

} // namespace
} // namespace bq
