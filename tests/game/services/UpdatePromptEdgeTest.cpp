// The update prompts at the edge: an installed version equal to the record's is up to date.
#include <gtest/gtest.h>

#include <fstream>

#include "game/services/GameRemote.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/Services.hpp"
#include "support/TestEngine.hpp"
#include "support/ThreadWait.hpp"

namespace bq {
namespace {

TEST(UpdatePromptEdge, AnInstalledVersionEqualToTheRecordsIsNotAskedToUpdate) {
    struct Case {
        const char* installed;
        bool prompted;
    };
    // Both prompts get the same threshold, so one installed version decides both: 1.0.1 is not
    // below 1.0.1 and shows neither, while 1.0.0 is below it and shows both.
    const char* record = R"({"appVersionBelow": "1.0.1", "isUseForceUpdate": true,
                             "appVersionNewest": "1.0.1", "isSoftForceUpdate": true})";
    for (const Case& c : {Case{"1.0.1", false}, Case{"1.0.0", true}}) {
        test::TempDir dir;
        ServiceSettings s;
        s.appVersion = c.installed;
        s.remoteSource = (dir.path() / "remote.json").string();
        // The record goes in as a string, so dump escapes it into the nested form the game expects
        // under "config".
        std::ofstream(s.remoteSource) << nlohmann::json{{"config", record}}.dump();
        test::TestEngine t({"ServicesSystem", "UiSystem", "LocaleSystem"});
        // These flags are static and outlive the engine, so without the reset the second case
        // would start from the first one's state.
        GameRemote::justOpen = GameRemote::HasInited = false;
        GameRemote::canSaveData = true;
        s.cloudDir = t.dataDir() / "cloud";
        Services::setSettings(s);
        t.engine().loadSceneNow(0);
        GameRemote& remote = GameRemote::Instance();
        // The condition steps a frame itself, since the engine advances only when told to; 5.0
        // bounds the wait if the data does not arrive.
        ASSERT_TRUE(test::waitFor(
            [&] {
                t.frames(1);
                return remote.gotData();
            },
            5.0));
        t.frames(2);
        EXPECT_EQ(remote.forcePromptShown(), c.prompted) << "installed " << c.installed;
        EXPECT_EQ(remote.softPromptShown(), c.prompted) << "installed " << c.installed;
    }
}

} // namespace
} // namespace bq
