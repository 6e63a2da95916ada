// What a watched advert buys: the continue spends the level's chance and gives three lives; the
// extra heart gives one heart. An advert closed early buys nothing.
#include <gtest/gtest.h>

#include "tests/game/lives/PaidRig.hpp"

namespace bq {
namespace {

TEST(HeartsManagerPaid, APaidContinueSpendsTheChanceSoTheNextLastLifeLoses) {
    test::PaidRig r;
    r.gm().chances = 1;
    r.gm().lives = 1;
    r.burst();
    ASSERT_TRUE(r.retryPanel->activeSelf());

    r.gm().ContinueWithAds();
    ASSERT_NE(r.net->shown, nullptr);
    r.net->close(false);
    EXPECT_EQ(r.gm().chances, 1) << "an advert closed early buys nothing";
    EXPECT_EQ(r.gm().lives, 0);
    EXPECT_TRUE(r.retryPanel->activeSelf());

    r.gm().ContinueWithAds();
    ASSERT_NE(r.net->shown, nullptr);
    r.net->close(true);
    EXPECT_EQ(r.gm().chances, 0);
    EXPECT_EQ(r.gm().lives, 3);
    EXPECT_EQ(r.gm().hearts, 5);
    EXPECT_FALSE(r.retryPanel->activeSelf());
    EXPECT_FALSE(HeartsManager::stopGame);

    // Two respawns, then the last life is lost for good: no continue is left.
    for (int i = 0; i < 3; ++i) {
        r.t.seconds(1);
        r.burst();
    }
    EXPECT_FALSE(r.retryPanel->activeSelf());
    EXPECT_TRUE(r.losePanel->activeSelf());
    EXPECT_TRUE(HeartsManager::lost);
}

TEST(HeartsManagerPaid, APaidExtraHeartAddsOneHeart) {
    test::PaidRig r;
    r.t.seconds(1.5f);
    r.gm().takeDamage(4, false);
    ASSERT_EQ(r.gm().hearts, 1);

    r.gm().AddHeart({});
    ASSERT_NE(r.net->shown, nullptr);
    r.net->close(false);
    EXPECT_EQ(r.gm().hearts, 1) << "an advert closed early buys nothing";

    r.gm().AddHeart({});
    ASSERT_NE(r.net->shown, nullptr);
    r.net->close(true);
    EXPECT_EQ(r.gm().hearts, 2);
    EXPECT_TRUE(r.heartShown(0));
    EXPECT_TRUE(r.heartShown(1));
    EXPECT_FALSE(r.heartShown(2));
}

} // namespace
} // namespace bq
