// Outside input nested far deeper than any real file is refused before it is walked: a value
// 500,000 deep overflowed the stack where the remote record or a push message was parsed.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>

#include "game/services/DataRemote.hpp"
#include "platform/core/CommandLine.hpp"
#include "platform/services/LocalRemoteConfig.hpp"
#include "platform/services/MessagingService.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "support/TestEngine.hpp"
#include "support/ThreadWait.hpp"

namespace bq {
namespace {

// The brackets balance, so this is well-formed JSON of 1,000,000 characters and its depth is the
// only ground for refusing it.
const std::string kDeep = std::string(500000, '[') + std::string(500000, ']');
// Stops before the number, so the tests hold for whatever limit the message names.
constexpr const char* kRefused = "nested more than";

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is handed to a reader.
std::string writeIn(const test::TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = (dir.path() / name).string();
    std::ofstream(path) << text;
    return path;
}

TEST(DeepNesting, TheRemoteRecordsTextIsRefused) {
    std::string problem;
    EXPECT_FALSE(DataRemote::parse("{\"isUseForceUpdate\": " + kDeep + "}", problem));
    EXPECT_NE(problem.find(kRefused), std::string::npos) << problem;
}

TEST(DeepNesting, TheRemoteValuesFileIsAFailedFetchThatSaysSo) {
    test::TempDir dir;
    LocalRemoteConfig remote(writeIn(dir, "remote.json", "{\"config\": " + kDeep + "}"),
                             ServiceSettings::RemoteFault::None, 5);
    // -1 means the callback has not run. It is atomic because the callback may come from another
    // thread while this one polls.
    std::atomic<int> seen{-1};
    remote.fetch(0, [&seen](RemoteConfigService::TaskStatus s) { seen = static_cast<int>(s); });
    ASSERT_TRUE(test::waitFor([&] { return seen >= 0; })) << "the fetch never completed";
    EXPECT_EQ(static_cast<RemoteConfigService::TaskStatus>(seen.load()), RemoteConfigService::TaskStatus::Faulted);
    EXPECT_NE(remote.info().failure.find(kRefused), std::string::npos) << remote.info().failure;
    EXPECT_NE(remote.info().failure.find("remote.json"), std::string::npos) << remote.info().failure;
}

TEST(DeepNesting, APushMessageIsNamedAndDeliversNothing) {
    test::TempDir dir;
    const std::string file = writeIn(dir, "push_deep.json", "{\"from\": \"S\", \"data\": {\"k\": " + kDeep + "}}");
    // The log has to come before the service: no call but the constructor sets the reading off,
    // and an earlier refusal would be missed.
    test::ThreadLog log;
    MessagingService messaging(file, 0.01f);
    ASSERT_TRUE(test::waitFor([&] { return log.contains("push_deep.json"); }));
    EXPECT_TRUE(log.contains(kRefused));
    // Meaningful only after the wait above: the file has been read by then, so zero is not just a
    // message still to come.
    EXPECT_EQ(messaging.messagesDelivered(), 0u);
}

TEST(DeepNesting, TheServiceSettingsFallBackToTheBuiltIn) {
    test::TempDir dir;
    const std::string file = writeIn(dir, "services.json", "{\"ads\": " + kDeep + "}");
    test::LogCapture log;
    // A refused file must not throw here: load still returns a usable object, filled from the
    // defaults.
    const ServiceSettings s = ServiceSettings::load(file, Options{}, dir.path());
    EXPECT_TRUE(log.contains(kRefused));
    EXPECT_TRUE(log.contains("services.json"));
    EXPECT_EQ(s.ads, ServiceSettings::Ads::Fill) << "the built-in settings";
}

} // namespace
} // namespace bq
