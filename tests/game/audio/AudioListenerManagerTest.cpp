/*
 * Runs the listener manager in a headless engine, checking when it moves towards its target and
 * that one instance outlives duplicates and scene loads.
 */
#include <gtest/gtest.h>

#include "game/audio/AudioListenerManager.hpp"
#include "platform/audio/AudioListener.hpp"
#include "support/TestEngine.hpp"

namespace bq {

TEST(AudioListenerManager, FollowsTheBallOnlyWhileABallExists) {
    test::TestEngine t;
    AudioListenerManager& m = AudioListenerManager::Instance();
    EXPECT_NE(m.gameObject().getComponent<AudioListener>(), nullptr);
    SceneObject& target = t.make("target");
    target.transform().setPosition({4, 2, 0});
    AudioListenerManager::SetAudioListenerPos(target.transform());
    t.frames(2);
    // The target is already set at x = 4, so staying at 0 shows that the tagged ball gates the
    // following.
    EXPECT_EQ(m.transform().position().x, 0) << "no object tagged \"ball\"";
    SceneObject& ball = t.make("ball");
    ball.setTag("ball");
    t.frames(1);
    // The 4 is the target's x: the ball only enables the move.
    EXPECT_EQ(m.transform().position().x, 4);
    target.destroy();
    t.frames(2);
    EXPECT_EQ(m.transform().position().x, 4) << "a destroyed target leaves the listener where it was";
}

TEST(AudioListenerManager, SurvivesSceneLoadsAndASecondOneRemovesItself) {
    test::TestEngine t;
    AudioListenerManager& first = AudioListenerManager::Instance();
    SceneObject& other = t.make("second");
    other.addComponent<AudioListenerManager>();
    t.frames(1);
    EXPECT_EQ(t.engine().findObjectsOfType<AudioListenerManager>().size(), 1u);
    t.engine().loadSceneNow(std::filesystem::path(BONQUIL_TEST_DATA) / "audio/level.json", 5);
    t.frames(1);
    // Comparing addresses proves the same object survived the load, not a fresh replacement.
    EXPECT_EQ(&AudioListenerManager::Instance(), &first);
}

} // namespace bq
