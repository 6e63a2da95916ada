// The first full-moon level is a level like the others now that the stage exists: from the shipped
// level selection a player who reached it goes in, with no confirmation in the way.
#include <gtest/gtest.h>

#include "game/ui/MenuRig.hpp"
#include "game/ui/Transition.hpp"

namespace bq {
namespace {
using test::MenuRig;

constexpr int kFirstFullMoonBuildIndex = SceneManager::kFirstLevel + 56;

TEST(FullMoonEntry, APlayerWhoReachedLevelFiftySevenGoesStraightIn) {
    for (const int reached : {56, 60, 84}) {
        SCOPED_TRACE(reached);
        MenuRig g(reached);
        g.selection();
        Transition& t = *g.engine().findObjectOfType<Transition>();
        EXPECT_FALSE(t.useMaxLevelConfirm);
        t.LoadScene(kFirstFullMoonBuildIndex);
        EXPECT_TRUE(t.loading()) << "the change to level 57 is under way";
        const SceneObject* confirm = t.maxLevelConfirmObject.get();
        EXPECT_TRUE(!confirm || !confirm->activeSelf()) << "no confirmation shows instead";
    }
}

} // namespace
} // namespace bq
