// The crash-report manager's message handlers live as long as it does: visits of the start scene
// do not pile them up.
#include <gtest/gtest.h>

#include "game/services/CrashReportMgr.hpp"
#include "game/services/GameRemote.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/services/MessagingService.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/Services.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

TEST(CrashReportMgr, ItsHandlersGoWithItAndVisitsOfTheStartSceneDoNotAddMore) {
    test::TestEngine t({"ServicesSystem", "UiSystem", "LocaleSystem"});
    GameRemote::justOpen = GameRemote::HasInited = false;
    ServiceSettings s;
    s.cloudDir = t.dataDir() / "cloud";
    s.remoteFault = ServiceSettings::RemoteFault::Dependency; // no fetch, so only the manager subscribes
    Services::setSettings(s);
    MessagingService& messaging = Services::messaging();
    const std::size_t before = messaging.subscriberCount();

    SceneObject& own = t.make("Own");
    own.addComponent<CrashReportMgr>();
    t.frames(1);
    EXPECT_EQ(messaging.subscriberCount(), before + 1);
    own.destroy();
    t.frames(1);
    EXPECT_EQ(messaging.subscriberCount(), before) << "removed with it";

    t.engine().loadSceneNow(0);
    t.frames(2);
    const std::size_t firstVisit = messaging.subscriberCount();
    EXPECT_EQ(firstVisit, before + 1);
    for (int visit = 2; visit <= 4; ++visit) {
        t.engine().loadSceneNow(0);
        t.frames(2);
        EXPECT_EQ(messaging.subscriberCount(), firstVisit) << "visit " << visit;
    }
}

} // namespace
} // namespace bq
