#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/common/LevelRecords.hpp"
#include "game/common/SceneObjectExtensions.hpp"
#include "game/lives/HeartsManager.hpp"
#include "game/ui/Demonstration.hpp"
#include "game/ui/LevelButton.hpp"
#include "game/ui/MenuRig.hpp"
#include "game/ui/StarBoard.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

namespace {

/// The level selection in a headless engine with every system a level uses, the demonstration's
/// included, so that a press there can play a level through.
class SelectionRig {
public:
    SelectionRig()
        : t_({"InputSystem", "PhysicsSystem", "AnimSystem", "AudioSystem", "UiSystem", "LocaleSystem", "ServicesSystem",
              "Demonstration"}) {
        test::freshMenuRun(t_);
    }
    Engine& engine() { return t_.engine(); }
    Prefs& prefs() { return engine().prefs(); }
    void selection() {
        engine().loadSceneNow(SceneManager::kStartScene);
        t_.frames(1);
        SceneManager::loadScene(SceneManager::kLevelSelection);
        t_.frames(2);
    }
    SceneObject& button(int level) {
        char name[16];
        std::snprintf(name, sizeof name, "Level%02d", level);
        for (const auto& o : engine().activeScene().objects())
            if (o->name() == name) return *o;
        throw std::runtime_error(std::string("no ") + name);
    }
    SceneObject* showMe(int level) {
        return SceneObjectExtensions::GetChild(button(level), LevelButton::kShowMeName, true);
    }
    /// A tap as the player makes it, through the input system, at the middle of `o` on screen.
    void tap(const SceneObject& o) {
        const UiRect r = o.getComponent<RectTransform>()->screenRect();
        const float x = r.x + r.w / 2, y = r.y + r.h / 2;
        InputSystem& input = *engine().system<InputSystem>();
        const double t = input.scriptTime() + 0.1;
        input.play(InputScript::parse(
                       nlohmann::json{{"events",
                                       {{{"t", t}, {"type", "down"}, {"x", x}, {"y", y}, {"space", "screen"}},
                                        {{"t", t + 0.1}, {"type", "up"}, {"x", x}, {"y", y}, {"space", "screen"}}}}},
                       "tap.json"),
                   "tap.json");
        t_.seconds(0.3f);
    }
    void frames(int n) { t_.frames(n); }
    nlohmann::json demo() { return engine().report()["demo"]; }

private:
    test::TestEngine t_;
};

// Won is the reached level or saved stars (a save restored from elsewhere may have stars past the
// reached level); the levels with no solution to play offer nothing, however won.
TEST(LevelButtonShowMe, OnlyAWonLevelWithASolutionOffersIt) {
    {
        SelectionRig fresh; // nothing won yet: no button offers it
        fresh.prefs().setInt("levelReached", 0);
        fresh.selection();
        for (int level = 1; level <= 84; ++level)
            EXPECT_FALSE(fresh.showMe(level)->activeSelf()) << level;
    }
    SelectionRig g;
    int unsolved = 29; // won by saved stars, yet with no solution to play
    while (Demonstration::available(unsolved))
        ++unsolved;
    ASSERT_LT(unsolved, 84);
    g.prefs().setInt("levelReached", 5);
    g.prefs().setInt(LevelRecords::starsKey(12), 2);
    g.prefs().setInt(LevelRecords::starsKey(unsolved), 3);
    g.selection();
    struct Case {
        int level;
        bool offered;
    };
    for (const Case c : {Case{1, true}, Case{5, true}, Case{6, false}, Case{7, false}, Case{12, true}, Case{13, false},
                         Case{unsolved, false}, Case{84, false}}) {
        SCOPED_TRACE(c.level);
        SceneObject* showMe = g.showMe(c.level);
        ASSERT_NE(showMe, nullptr);
        EXPECT_EQ(showMe->activeSelf(), c.offered);
        EXPECT_EQ(LevelButton::showMeOffered(g.prefs(), c.level), c.offered);
    }
}

// A press on level 5's corner button plays its solution to the gate, and the player is back in the
// level selection with the reached level, the stars and every preference as they were.
TEST(LevelButtonShowMe, APressPlaysLevel5ToTheGateAndComesBackToTheSelectionUnchanged) {
    SelectionRig g;
    g.prefs().setInt("levelReached", 5);
    g.prefs().setInt(LevelRecords::starsKey(5), 2);
    g.prefs().setInt("JumpCount", 40);
    g.prefs().flush();
    g.selection();
    const nlohmann::json before = g.prefs().savedValues();
    const std::string starsBefore = g.engine().findObjectOfType<StarBoard>()->digits();
    SceneObject* showMe = g.showMe(5);
    ASSERT_TRUE(showMe && showMe->activeInHierarchy());

    g.tap(*showMe);
    ASSERT_TRUE(Demonstration::running()) << "the press started it";
    EXPECT_EQ(g.engine().activeScene().buildIndex(), 5 + 1);
    EXPECT_EQ(g.demo()["level"], 5);

    bool gate = false;
    for (int i = 0; i < 60 * 30 && Demonstration::running(); ++i) {
        g.frames(1);
        gate = gate || (HeartsManager::won && Demonstration::running());
    }
    EXPECT_TRUE(gate) << "the solution took the ball into the gate";
    ASSERT_FALSE(Demonstration::running());
    EXPECT_EQ(g.demo()["endedBy"], "gate");
    g.frames(2);

    EXPECT_EQ(g.engine().activeScene().buildIndex(), SceneManager::kLevelSelection) << "back in the selection";
    EXPECT_EQ(g.prefs().getInt("levelReached"), 5);
    EXPECT_EQ(LevelRecords::stars(g.prefs(), 5), 2);
    EXPECT_EQ(g.prefs().getInt("JumpCount"), 40);
    EXPECT_EQ(g.prefs().savedValues(), before);
    g.prefs().flush();
    const nlohmann::json disk = nlohmann::json::parse(std::ifstream(g.prefs().file()));
    EXPECT_EQ(disk["levelReached"], 5);
    EXPECT_EQ(disk["JumpCount"], 40);
    EXPECT_EQ(disk[LevelRecords::starsKey(5)], 2);
    EXPECT_EQ(g.engine().findObjectOfType<StarBoard>()->digits(), starsBefore);
    EXPECT_EQ(
        SceneObjectExtensions::GetChild(g.button(5), StarBoard::kStarsLabel, true)->getComponent<Text>()->getText(),
        StarBoard::glyphs(2));
    EXPECT_TRUE(g.showMe(5)->activeSelf()) << "level 5 still offers it";
    EXPECT_FALSE(g.showMe(6)->activeSelf());
}

} // namespace
} // namespace bq
