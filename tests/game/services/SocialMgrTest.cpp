/*
 * Drives SocialMgr and CrashReportMgr in a test engine with the ServicesSystem and reads the
 * outcome from Services, the log and the cloud directory. Settings go in through settle before the
 * components are made, so that they start under the chosen conditions.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/services/CrashReportMgr.hpp"
#include "game/services/SocialMgr.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/services/MessagingService.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/SocialService.hpp"
#include "support/TestEngine.hpp"
#include "support/ThreadWait.hpp"

namespace bq {
namespace {

// Takes the settings by value, so adding the cloud directory leaves the caller's copy alone. The
// one frame lets the engine run with them before a component is added.
void settle(ServiceSettings s, test::TestEngine& t, const std::filesystem::path& cloud) {
    s.cloudDir = cloud;
    Services::setSettings(s);
    t.frames(1);
}

TEST(SocialMgr, WithoutAConnectionNothingStartsAndLaterOneActivationIsReported) {
    test::TempDir cloud;
    {
        // The two engines live in separate scopes but share one cloud directory. An activation
        // counted while offline would therefore raise the total of 2 read at the end.
        test::TestEngine t({"ServicesSystem"});
        ServiceSettings offline;
        offline.offline = true;
        settle(offline, t, cloud.path());
        t.make("Social").addComponent<SocialMgr>();
        t.seconds(1);
        EXPECT_FALSE(Services::social().isInitialised());
        EXPECT_EQ(Services::social().activations(), 0);
    }
    {
        test::TestEngine t({"ServicesSystem"});
        settle({}, t, cloud.path());
        t.make("Social").addComponent<SocialMgr>();
        t.seconds(1);
        EXPECT_TRUE(Services::social().isInitialised());
        EXPECT_EQ(Services::social().activations(), 1);
        t.make("Social again").addComponent<SocialMgr>(); // already initialised: reports at once
        EXPECT_EQ(Services::social().activations(), 2);
    }
    std::ifstream in(cloud.path() / "social.json");
    EXPECT_EQ(nlohmann::json::parse(in).value("activations", 0), 2) << "counted in the cloud directory";
}

TEST(CrashReportMgr, APushMessageIsLoggedOncePerSubscribedHandler) {
    test::TempDir dir;
    std::ofstream(dir.path() / "push.json") << R"({"from": "S"})";
    test::TestEngine t({"ServicesSystem"});
    ServiceSettings s;
    s.pushMessageFile = dir.path() / "push.json";
    settle(s, t, dir.path() / "cloud");
    test::LogCapture log;
    t.make("A").addComponent<CrashReportMgr>();
    t.make("B").addComponent<CrashReportMgr>();
    t.frames(1);
    EXPECT_TRUE(log.contains("Received Registration Token"));
    // The message arrives in its own time, so the test waits for the delivery before it counts
    // lines.
    ASSERT_TRUE(test::waitFor([] { return Services::messaging().messagesDelivered() == 1; }));
    int lines = 0;
    {
        // Other threads may log meanwhile, so the lines are walked under the log's mutex. One
        // delivered message and two components must give 2 equal lines.
        const std::lock_guard lock(Log::mutex());
        for (const auto& [level, line] : log.lines())
            lines += line == "Received a new message from: S" ? 1 : 0;
    }
    EXPECT_EQ(lines, 2);
}

} // namespace
} // namespace bq
