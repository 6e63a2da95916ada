// A sign-in after a declined one, from the sign-in control or the settings' cloud switch, ends as a
// first successful one does: the won levels are saved to the cloud again.
#include <gtest/gtest.h>

#include <functional>

#include "game/common/PrefsKeys.hpp"
#include "game/services/GameRemote.hpp"
#include "game/ui/SettingPanel.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/services/CloudGameService.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// Each case starts as a run that remembers a refusal, checks that saving is off, signs in by one
// of the two controls and then expects the full state of a successful sign-in.
TEST(LaterSignIn, AfterADeclinedSignInTheLoginAndSettingsControlsAllowSavingAgain) {
    struct Case {
        const char* control;
        std::function<void(test::TestEngine&)> signIn;
    };
    const Case cases[] = {
        {"login control", [](test::TestEngine& t) { t.engine().find("LoginButton")->getComponent<Button>()->press(); }},
        {"settings' cloud switch",
         [](test::TestEngine& t) { t.engine().findObjectOfType<SettingPanel>(true)->TurnCloudSaveOn(); }},
    };
    for (const Case& c : cases) {
        test::TestEngine t({"ServicesSystem", "UiSystem", "LocaleSystem"});
        // Static flags outlive the engine, so without this the second case would begin with what
        // the first one left.
        GameRemote::justOpen = GameRemote::HasInited = false;
        GameRemote::canSaveData = true;
        t.engine().prefs().setInt(PrefsKeys::declinedLogin, 1); // declined in an earlier run
        t.engine().prefs().setInt(PrefsKeys::levelReached, 7);
        ServiceSettings s;
        s.cloudDir = t.dataDir() / "cloud";
        Services::setSettings(s);
        t.engine().loadSceneNow(0);
        t.seconds(1);
        // Fatal, because if saving were already allowed the checks after the sign-in would prove
        // nothing.
        ASSERT_FALSE(GameRemote::canSaveData) << c.control;
        ASSERT_FALSE(Services::cloud().isSignedIn()) << c.control;

        c.signIn(t);
        t.seconds(1);
        CloudGameService& cloud = Services::cloud();
        EXPECT_TRUE(cloud.isSignedIn()) << c.control;
        EXPECT_TRUE(GameRemote::canSaveData) << c.control;
        // Exactly one handler: none would leave the cloud's answer unheard, two would handle it
        // twice.
        EXPECT_EQ(cloud.cloudLoaded.size(), 1u) << c.control << ": the cloud's events are heard";
        EXPECT_EQ(cloud.signInFailed.size(), 1u) << c.control;
        // The cloud directory belongs to this case's new engine, so 7 can only have come from the
        // local preference.
        EXPECT_EQ(cloud.savedLevel(), 7) << c.control << ": the reached level goes to the cloud";
        EXPECT_EQ(t.engine().prefs().getInt(PrefsKeys::declinedLogin), 0) << c.control;

        // Signing in while already signed in must not subscribe a second time, so both counts stay
        // at 1.
        GameRemote::Instance().SignIn(); // again: heard once still
        t.seconds(1);
        EXPECT_EQ(cloud.cloudLoaded.size(), 1u) << c.control;
        EXPECT_EQ(cloud.signInFailed.size(), 1u) << c.control;
    }
}

} // namespace
} // namespace bq
