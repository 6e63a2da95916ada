/*
 * Checks state that reaches beyond one component: stored preferences, the easy-mode flag kept
 * under a key per build index, the single instance of a SingletonBehaviour, and the lookup of
 * children by name. Each test makes its own TestEngine, loads a scene or makes objects in it, and
 * then asks static functions, which take no engine and answer for the one just set up.
 */
#include <gtest/gtest.h>

#include "game/common/PrefsKeys.hpp"
#include "game/common/SceneObjectExtensions.hpp"
#include "game/common/SingletonBehaviour.hpp"
#include "game/ui/PauseMenu.hpp"
#include "game/ui/Transition.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

class Jukebox : public SingletonBehaviour<Jukebox> {};

} // namespace

// The unnamed namespace is closed around this line so that the macro expands directly in bq, where
// Jukebox is still visible.
BQ_COMPONENT(Jukebox) {}

namespace {

TEST(SharedState, AFreshInstallReadsZeroesAndEasyModeOff) {
    test::TestEngine t;
    const Prefs& p = t.engine().prefs();
    EXPECT_TRUE(p.values().empty());
    for (const char* key : {PrefsKeys::levelReached, PrefsKeys::JumpCount, PrefsKeys::DiedCount,
                            PrefsKeys::BirdsCollected, PrefsKeys::CheckpointCount, PrefsKeys::languageIndex})
        EXPECT_EQ(p.getInt(key), 0) << key;
    EXPECT_FLOAT_EQ(p.getFloat(PrefsKeys::TotalFallLength), 0.0f);
    for (int level = 2; level <= 85; ++level) {
        t.engine().loadSceneNow(level);
        ASSERT_EQ(Transition::LevelIndex(), level);
        EXPECT_FALSE(PauseMenu::EasyMode()) << level;
    }
}

TEST(SharedState, EasyModeBelongsToOneBuildIndex) {
    test::TestEngine t;
    t.engine().loadSceneNow(5);
    PauseMenu::setEasyMode(true);
    EXPECT_EQ(t.engine().prefs().getInt("TRAJECTORY_State_5"), 1);
    EXPECT_TRUE(PauseMenu::EasyMode());
    t.engine().loadSceneNow(6);
    EXPECT_FALSE(PauseMenu::EasyMode());
    // Asking for the flag on index 6 must not store anything, so no key appears for it.
    EXPECT_FALSE(t.engine().prefs().hasKey("TRAJECTORY_State_6"));
}

TEST(SharedState, AnyPositiveStoredValueReadsAsEasyModeOn) {
    test::TestEngine t;
    t.engine().loadSceneNow(9);
    // Only the first pair names its type; the others convert to it. The 2 and the negative values
    // show that the rule is "greater than zero", not "equal to 1" or "not zero".
    for (auto [stored, on] : {std::pair{2, true}, {1, true}, {0, false}, {-1, false}, {-7, false}}) {
        t.engine().prefs().setInt("TRAJECTORY_State_9", stored);
        EXPECT_EQ(PauseMenu::EasyMode(), on) << stored;
    }
}

TEST(SingletonBehaviour, TheFirstRegisteredInstanceSurvivesADuplicate) {
    test::TestEngine t;
    auto& first = t.make("one").addComponent<Jukebox>();
    SceneObject& other = t.make("two");
    other.addComponent<Jukebox>();
    t.frames(1);
    EXPECT_EQ(&Jukebox::Instance(), &first);
    EXPECT_EQ(other.getComponent<Jukebox>(), nullptr) << "the duplicate removed itself";
    EXPECT_NE(t.engine().find("two"), nullptr) << "only the component goes, not its object";
}

TEST(SingletonBehaviour, AMissingInstanceIsMadeOnANewObjectWithAnErrorLine) {
    test::TestEngine t;
    test::LogCapture log;
    Jukebox& made = Jukebox::Instance();
    // Matched as logged, with no space between the type name and "is".
    EXPECT_TRUE(log.contains("Jukeboxis nothing"));
    EXPECT_EQ(made.gameObject().name(), "Jukebox");
    EXPECT_EQ(&Jukebox::Instance(), &made);
    EXPECT_EQ(log.count(LogLevel::Error), 1) << "the second call finds it";
    t.frames(1);
    EXPECT_NE(made.gameObject().getComponent<Jukebox>(), nullptr) << "its own creation step kept it";
}

TEST(SceneObjectExtensions, GetChildLooksDeeperOnlyWhenAsked) {
    test::TestEngine t;
    SceneObject& root = t.make("root");
    SceneObject& a = t.make("a", &root);
    SceneObject& deep = t.make("X", &a);
    SceneObject& b = t.make("b", &root);
    EXPECT_EQ(SceneObjectExtensions::GetChild(root, "X"), nullptr);
    EXPECT_EQ(SceneObjectExtensions::GetChild(root, "X", true), &deep);
    // Both objects named X now lie two levels down, so the order of a and b under root decides
    // which is found.
    t.make("X", &b);
    EXPECT_EQ(SceneObjectExtensions::GetChild(root, "X", true), &deep) << "an earlier child's match wins";
    EXPECT_EQ(SceneObjectExtensions::GetChild(root, "b"), &b);
}

} // namespace
} // namespace bq
