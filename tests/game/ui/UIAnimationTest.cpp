/*
 * Follows the menu logo through two showings, so that the second pass proves that showing the
 * object again restarts the entrance.
 */
#include <gtest/gtest.h>

#include "game/ui/MenuRig.hpp"
#include "game/ui/UIAnimation.hpp"
#include "platform/anim/SkeletonAnimation.hpp"

namespace bq {

TEST(UIAnimation, EveryShowingPumpsAndThenIdlesAfterTheDelay) {
    test::MenuRig g;
    SceneObject& logo = g.object("Logo");
    auto current = [&] {
        auto e = logo.getComponent<SkeletonAnimation>()->state().getCurrent(0);
        return e ? e->animationName() : std::string("none");
    };
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        g.frames(1);
        EXPECT_EQ(current(), "pump");
        // Still in the entrance at 1.5 s and idle by 4 s: the change lies somewhere between the
        // two readings.
        g.seconds(1.5f);
        EXPECT_EQ(current(), "pump") << "the delay counts the entrance's own slowed time";
        g.seconds(2.5f);
        EXPECT_EQ(current(), "idle");
        logo.setActive(false);
        EXPECT_EQ(current(), "none") << "hidden: the tracks are cleared";
        logo.setActive(true);
    }
}

} // namespace bq
