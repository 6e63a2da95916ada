// The toast after a watched advert speaks the player's language.
#include <gtest/gtest.h>

#include "platform/locale/LocalizationSettings.hpp"
#include "tests/game/lives/PaidRig.hpp"

namespace bq {
namespace {

// The rig has no toast panel, so the toast manager logs the text it could not show: that text is
// what a player would read.
TEST(HeartsManagerRewardToast, BothRewardsAreToastedInTheSelectedLanguage) {
    for (const char* code : {"de", "ru"}) {
        SCOPED_TRACE(code);
        test::PaidRig r;
        ASSERT_TRUE(LocalizationSettings::setSelectedLocale(std::string(code)));
        r.gm().chances = 1;
        r.gm().lives = 1;
        r.burst();
        {
            test::LogCapture log;
            r.gm().ContinueWithAds();
            ASSERT_NE(r.net->shown, nullptr);
            r.net->close(true);
            r.t.seconds(0.6f);
            const std::string lives = LocalizationSettings::getString("Toasts", "rewardLives");
            EXPECT_NE(lives, LocalizationSettings::getString("en", "Toasts", "rewardLives"));
            EXPECT_TRUE(log.contains("\"" + lives + "\"")) << lives;
        }
        r.t.seconds(1.5f);
        r.gm().takeDamage(2, false);
        test::LogCapture log;
        r.gm().AddHeart({});
        ASSERT_NE(r.net->shown, nullptr);
        r.net->close(true);
        r.t.seconds(0.6f);
        const std::string heart = LocalizationSettings::getString("Toasts", "rewardHeart");
        EXPECT_NE(heart, LocalizationSettings::getString("en", "Toasts", "rewardHeart"));
        EXPECT_TRUE(log.contains("\"" + heart + "\"")) << heart;
    }
}

} // namespace
} // namespace bq
