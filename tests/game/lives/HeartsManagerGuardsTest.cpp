// The hearts manager after the level is decided: a won level takes no more damage.
#include <gtest/gtest.h>

#include "tests/game/lives/LivesRig.hpp"

namespace bq {
namespace {

TEST(HeartsManagerGuards, AWonLevelTakesNoMoreDamageNotEvenALethalOne) {
    test::LivesRig r;
    test::LogCapture log;
    HeartsManager::won = true;
    r.t.seconds(1.5f);
    r.gm().takeDamage(5, true);
    r.gm().takeDamage(2, false);
    r.t.seconds(2.5f);
    EXPECT_EQ(r.gm().hearts, 5);
    EXPECT_EQ(r.gm().lives, 3);
    EXPECT_EQ(r.t.engine().prefs().getInt("DiedCount"), 0);
    EXPECT_EQ(r.t.engine().prefs().getInt("BrokeHeartCount"), 0);
    EXPECT_FALSE(log.contains("LEVEL_DEATH"));
    EXPECT_FALSE(r.retryPanel.activeSelf());
    EXPECT_FALSE(r.losePanel.activeSelf());
}

} // namespace
} // namespace bq
