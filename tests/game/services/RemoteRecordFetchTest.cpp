/*
 * Checks how a remote record travels from a fetch on a worker thread to the main thread, and what
 * is logged when it does not arrive. A RemoteRecordFetch is started against a local HTTP server or
 * a file, and the main thread polls take() until it yields a record or the log shows that the
 * worker gave up. The log is therefore part of the control flow, not only something to assert on,
 * and has to be created before the fetch begins.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/services/RemoteRecordFetch.hpp"
#include "platform/services/LocalRemoteConfig.hpp"
#include "support/LocalHttpServer.hpp"
#include "support/ThreadWait.hpp"

namespace bq {
namespace {

using Fault = ServiceSettings::RemoteFault;

// The main thread polls as the start scene's sequence does, until the worker published or gave up.
std::optional<DataRemote> fetchRecord(RemoteConfigService& service, const test::ThreadLog& log,
                                      std::atomic<int>* notified = nullptr) {
    // Give each call a log of its own: a failure line left from an earlier fetch would end the
    // wait at once.
    RemoteRecordFetch fetch("config");
    // The counter is optional and atomic, as the callback may run on the worker while the test
    // thread reads it.
    fetch.begin(service, [notified] {
        if (notified) ++*notified;
    });
    std::optional<DataRemote> got;
    // Each failure is recognised by a piece of its log line, so the wait ends as soon as the
    // worker gives up. A failure whose line matches none of these still returns nothing, but only
    // after the whole time limit.
    test::waitFor([&] {
        // Not asked again once a record is held, so a later empty answer cannot replace it.
        if (!got) got = fetch.take();
        return got.has_value() || log.contains("the current record stays") || log.contains("Fetch failed") ||
               log.contains("throttled until") || log.contains("still pending") || log.contains("dependencies");
    });
    return got;
}

TEST(RemoteRecordFetch, TheWorkersRecordReachesTheMainThreadWhole) {
    // The value is JSON text inside JSON, hence the escaped quotes: the outer body is parsed
    // first, then the string as the record.
    const std::string body =
        R"({"config": "{\"canShowAds\": true, \"canShowAdsNext\": 7, \"appVersionBelow\": \"1.3\", \"dayForDelayShow\": 2.5}"})";
    test::LocalHttpServer server(test::LocalHttpServer::Mode::Answer, body);
    LocalRemoteConfig remote(server.url(), Fault::None, 5);
    test::ThreadLog log;
    std::atomic<int> notified{0};
    const std::optional<DataRemote> record = fetchRecord(remote, log, &notified);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->canShowAds);
    EXPECT_EQ(record->canShowAdsNext, 7);
    EXPECT_EQ(record->appVersionBelow, "1.3");
    EXPECT_FLOAT_EQ(record->dayForDelayShow, 2.5f);
    EXPECT_EQ(record->canShowAdsDie, 0) << "a missing member takes the construction default";
    // Read as soon as the record is taken, so the callback has to run before the record becomes
    // available.
    EXPECT_EQ(notified, 1) << "GetNotifi runs once after a completed fetch";
    EXPECT_TRUE(log.contains("Fetching data..."));
    EXPECT_TRUE(log.contains("Fetch completed successfully!"));
    EXPECT_TRUE(log.contains("Remote data loaded and ready (last fetch time "));
}

// A record that leaves a member out keeps the game's own value for it (a missing advert threshold
// made 0 would show an advert at every occasion); a member it does not know is named once.
TEST(RemoteRecordFetch, WhatTheRecordLeavesOutKeepsTheBuiltInValue) {
    // The last member has two letters swapped, so it is unknown and must not be taken for
    // canShowAdsNext, which stays at its built-in 3.
    test::LocalHttpServer server(test::LocalHttpServer::Mode::Answer,
                                 R"({"config": {"canShowAds": true, "canShowAdsDie": 9, "canShowAdsNxet": 1}})");
    LocalRemoteConfig remote(server.url(), Fault::None, 5);
    test::ThreadLog log;
    DataRemote builtIn;
    // Differs from the construction default, so the checks below can tell a kept built-in value
    // from an untouched member.
    builtIn.canShowAdsNext = 3;
    builtIn.canShowAdsDie = 3;
    builtIn.appVersionBelow = "0.0.0";
    RemoteRecordFetch fetch("config", builtIn);
    fetch.begin(remote, [] {});
    std::optional<DataRemote> record;
    // Keeps the record once it has one and otherwise asks again; the assignment's result decides
    // whether the wait ends.
    ASSERT_TRUE(test::waitFor([&] { return (record = record ? record : fetch.take()).has_value(); }));
    EXPECT_TRUE(record->canShowAds);
    EXPECT_EQ(record->canShowAdsDie, 9) << "what the record carries wins";
    EXPECT_EQ(record->canShowAdsNext, 3) << "what it leaves out keeps the built-in value";
    EXPECT_EQ(record->appVersionBelow, "0.0.0");
    EXPECT_TRUE(log.contains("unknown member \"canShowAdsNxet\""));
}

TEST(RemoteRecordFetch, AnObjectValueServesAsWellAsJsonText) {
    // Here the value is a nested object, not a string, so there is no second text to parse.
    test::LocalHttpServer server(test::LocalHttpServer::Mode::Answer, R"({"config": {"rateUsLevelCount": 4}})");
    LocalRemoteConfig remote(server.url(), Fault::None, 5);
    test::ThreadLog log;
    const std::optional<DataRemote> record = fetchRecord(remote, log);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->rateUsLevelCount, 4);
    EXPECT_FALSE(record->canShowAds) << "without the member, adverts are off";
}

TEST(RemoteRecordFetch, EveryFailureLeavesNoRecordAndSaysWhy) {
    const std::string path = ::testing::TempDir() + "fetch_faults.json";
    // The file itself is good, so each failure below comes from the chosen fault and not from the
    // content.
    std::ofstream(path) << R"({"config": {"canShowAds": true}})";
    struct Case {
        Fault fault;
        const char* line;
    };
    for (const Case& c :
         {Case{Fault::Dependency, "Could not resolve all remote configuration dependencies"},
          Case{Fault::Throttled, "Fetch throttled until "}, Case{Fault::Pending, "Latest Fetch call still pending."},
          Case{Fault::Missing, "the remote value is empty"}, Case{Fault::Invalid, "not valid JSON"}}) {
        LocalRemoteConfig remote(path, c.fault, 5);
        test::ThreadLog log;
        EXPECT_FALSE(fetchRecord(remote, log)) << c.line;
        EXPECT_TRUE(log.contains(c.line)) << c.line;
    }
}

TEST(RemoteRecordFetch, AServerThatNeverAnswersEndsInAFailureNotAHang) {
    test::LocalHttpServer server(test::LocalHttpServer::Mode::Silent);
    // A time limit of 0.3 instead of the 5 used elsewhere lets the fetch give up quickly against a
    // server that stays silent.
    LocalRemoteConfig remote(server.url(), Fault::None, 0.3f);
    test::ThreadLog log;
    EXPECT_FALSE(fetchRecord(remote, log));
    EXPECT_TRUE(log.contains("Fetch encountered an error."));
    EXPECT_TRUE(log.contains("Fetch failed: ")) << "a known reason is said as such";
    EXPECT_TRUE(log.contains("Timeout was reached"));
}

TEST(RemoteRecordFetch, AMemberOfTheWrongTypeLeavesTheCurrentRecord) {
    // Text is not converted to a boolean, and one bad member rejects the record as a whole.
    test::LocalHttpServer server(test::LocalHttpServer::Mode::Answer, R"({"config": {"canShowAds": "yes"}})");
    LocalRemoteConfig remote(server.url(), Fault::None, 5);
    test::ThreadLog log;
    EXPECT_FALSE(fetchRecord(remote, log));
    EXPECT_TRUE(log.contains("member \"canShowAds\" should be true or false"));
}

} // namespace
} // namespace bq
