// The remote record's message handlers live as long as the instance that fetched it: visits of the
// start scene do not pile them up.
#include <gtest/gtest.h>

#include "game/services/GameRemote.hpp"
#include "platform/services/MessagingService.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/Services.hpp"
#include "support/TestEngine.hpp"
#include "support/ThreadWait.hpp"

namespace bq {
namespace {

TEST(GameRemote, VisitsOfTheStartSceneDoNotAddMessageHandlers) {
    test::TestEngine t({"ServicesSystem", "UiSystem", "LocaleSystem"});
    GameRemote::justOpen = GameRemote::HasInited = false;
    ServiceSettings s;
    s.cloudDir = t.dataDir() / "cloud";
    Services::setSettings(s);
    MessagingService& messaging = Services::messaging();
    const std::size_t before = messaging.subscriberCount();
    // The handlers are added on the fetch's worker, before it logs its record ready.
    test::ThreadLog log;
    int visits = 0;
    const auto visit = [&] {
        t.engine().loadSceneNow(0);
        ++visits;
        const bool fetched = test::waitFor(
            [&] {
                t.frames(1);
                return log.count("Remote data loaded and ready") >= visits;
            },
            5.0);
        t.frames(2);
        return fetched;
    };
    ASSERT_TRUE(visit());
    const std::size_t firstVisit = messaging.subscriberCount();
    EXPECT_GT(firstVisit, before);
    for (int n = 2; n <= 4; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(visit());
        EXPECT_EQ(messaging.subscriberCount(), firstVisit);
    }
    GameRemote::Instance().SubscribeToMessages();
    EXPECT_EQ(messaging.subscriberCount(), firstVisit) << "the instance has its pair already";
}

} // namespace
} // namespace bq
