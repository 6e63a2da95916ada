/*
 * Adds a DontDestroySceneObject twice, as reopening its scene would, and checks that the first
 * moves to the persistent scene and that one is left a frame after the second arrives.
 */
#include <gtest/gtest.h>

#include "game/ui/DontDestroySceneObject.hpp"
#include "platform/core/SceneObject.hpp"
#include "support/TestEngine.hpp"

namespace bq {

TEST(DontDestroySceneObject, OneCopySurvivesTheSceneThatBroughtIt) {
    test::TestEngine t;
    t.make("Keeper").addComponent<DontDestroySceneObject>();
    t.frames(1);
    ASSERT_EQ(t.engine().findObjectsOfType<DontDestroySceneObject>().size(), 1u);
    EXPECT_TRUE(t.engine().persistentScene().find("Keeper"));
    t.make("Keeper").addComponent<DontDestroySceneObject>(); // the scene opened a second time
    t.frames(1);
    EXPECT_EQ(t.engine().findObjectsOfType<DontDestroySceneObject>().size(), 1u);
}

} // namespace bq
