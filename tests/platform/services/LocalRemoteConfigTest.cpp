/*
 * Tests LocalRemoteConfig from its sources, a file or a small HTTP server, through to the values
 * it hands out. A fetch runs on a worker and reports to a handler; its outcome is then read from
 * info(), and the fetched values can be read only after activate(). The tests cover good records,
 * the simulated faults, damaged sources, HTTP errors, a timeout and a shutdown in the middle of a
 * fetch.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>

#include "platform/services/LocalRemoteConfig.hpp"
#include "support/LocalHttpServer.hpp"
#include "support/ThreadWait.hpp"

namespace bq {
namespace {

using Status = RemoteConfigService::TaskStatus;
using Last = RemoteConfigService::LastFetchStatus;
using Reason = RemoteConfigService::FailureReason;
using Fault = ServiceSettings::RemoteFault;

// The value of config is itself JSON written as a string, while other is a plain object, so the
// two kinds of value can be told apart when read as text.
constexpr const char* kRecord = R"({"config": "{\"canShowAds\": true}", "other": {"a": 1}})";

// One fetch to its end: the task status the handler saw (on the worker).
Status fetchOnce(LocalRemoteConfig& remote) {
    // Atomic because the worker writes it while this thread polls. It starts at -1, which stands
    // for no answer yet, as the statuses count from 0.
    std::atomic<int> seen{-1};
    remote.fetch(0, [&seen](Status s) { seen = static_cast<int>(s); });
    EXPECT_TRUE(test::waitFor([&] { return seen >= 0; })) << "the fetch never completed";
    return static_cast<Status>(seen.load());
}

std::string writeTemp(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the path is returned.
    std::ofstream(path) << text;
    return path;
}

TEST(LocalRemoteConfig, AFileFetchedAndActivatedGivesItsValuesAsText) {
    LocalRemoteConfig remote(writeTemp("remote_ok.json", kRecord), Fault::None, 5);
    EXPECT_EQ(remote.getString("config"), "") << "nothing is active before activation";
    ASSERT_EQ(fetchOnce(remote), Status::Completed);
    EXPECT_EQ(remote.info().lastFetchStatus, Last::Success);
    EXPECT_FALSE(remote.info().fetchTime.empty());
    EXPECT_TRUE(remote.activate());
    EXPECT_EQ(remote.getString("config"), R"({"canShowAds": true})") << "a string value is its text";
    // The object is written out afresh without spaces, so {"a": 1} comes back as {"a":1}, while
    // the string above keeps its space.
    EXPECT_EQ(remote.getString("other"), R"({"a":1})") << "an object value is its JSON text";
    EXPECT_EQ(remote.getString("absent"), "");
}

// The same good file serves each block, so a failure can come only from the fault or the reachable
// flag passed in.
TEST(LocalRemoteConfig, EachFaultOfTheSwitchFailsAsTheRealServiceDoes) {
    const std::string file = writeTemp("remote_faults.json", kRecord);
    {
        LocalRemoteConfig remote(file, Fault::Dependency, 5);
        std::atomic<int> status{-1};
        remote.checkDependencies([&](RemoteConfigService::DependencyStatus s) { status = static_cast<int>(s); });
        ASSERT_TRUE(test::waitFor([&] { return status >= 0; }));
        EXPECT_NE(status, static_cast<int>(RemoteConfigService::DependencyStatus::Available));
    }
    {
        LocalRemoteConfig remote(file, Fault::Throttled, 5);
        EXPECT_EQ(fetchOnce(remote), Status::Faulted);
        EXPECT_EQ(remote.info().lastFetchStatus, Last::Failure);
        EXPECT_EQ(remote.info().lastFetchFailureReason, Reason::Throttled);
        EXPECT_FALSE(remote.info().throttledEndTime.empty());
    }
    {
        // The task completes although nothing has arrived, so a caller must look at
        // lastFetchStatus as well as the task's status.
        LocalRemoteConfig remote(file, Fault::Pending, 5);
        EXPECT_EQ(fetchOnce(remote), Status::Completed);
        EXPECT_EQ(remote.info().lastFetchStatus, Last::Pending);
    }
    {
        LocalRemoteConfig remote(file, Fault::Missing, 5);
        EXPECT_EQ(fetchOnce(remote), Status::Completed);
        remote.activate();
        EXPECT_EQ(remote.getString("config"), "");
        EXPECT_NE(remote.getString("other"), "") << "only the record goes missing";
    }
    {
        // The fetch succeeds here and the damage is inside the value: it shows only when the text
        // of config is parsed.
        LocalRemoteConfig remote(file, Fault::Invalid, 5);
        EXPECT_EQ(fetchOnce(remote), Status::Completed);
        remote.activate();
        EXPECT_FALSE(nlohmann::json::accept(remote.getString("config")));
    }
    {
        // The file is there and no fault is set, yet being unreachable alone fails the fetch, with
        // the general reason Error and not Throttled.
        LocalRemoteConfig remote(file, Fault::None, 5, "config", /*reachable=*/false);
        EXPECT_EQ(fetchOnce(remote), Status::Faulted);
        EXPECT_EQ(remote.info().lastFetchFailureReason, Reason::Error);
        EXPECT_NE(remote.info().failure.find("no network"), std::string::npos);
    }
}

TEST(LocalRemoteConfig, ADamagedOrMissingSourceIsAFailedFetchThatNamesIt) {
    struct Case {
        const char* name;
        std::string source;
        const char* expect;
    };
    const std::vector<Case> cases = {
        {"not JSON", writeTemp("remote_bad.json", "{\"config\": \n  oops}"), "line 2"},
        {"not an object", writeTemp("remote_array.json", "[1, 2]"), "expected a JSON object"},
        {"missing file", ::testing::TempDir() + "no_such_remote.json", "cannot be read"},
    };
    for (const Case& c : cases) {
        LocalRemoteConfig remote(c.source, Fault::None, 5);
        EXPECT_EQ(fetchOnce(remote), Status::Faulted) << c.name;
        EXPECT_EQ(remote.info().lastFetchStatus, Last::Failure) << c.name;
        EXPECT_NE(remote.info().failure.find(c.expect), std::string::npos) << c.name << ": " << remote.info().failure;
        EXPECT_FALSE(remote.activate()) << c.name << ": nothing new to activate";
    }
}

// A redirect is not followed (the record comes from the address the settings name, never from a
// file:// one) and an answer with no body is no record: each is a failed fetch that says so.
TEST(LocalRemoteConfig, ARedirectOrAnEmptyAnswerIsAFailedFetchThatSaysWhat) {
    struct Case {
        int status;
        std::string headers, expect;
    };
    for (const Case& c :
         {Case{302, "Location: file:///etc/passwd\r\n", "redirect to file:///etc/passwd, which is not followed"},
          Case{301, "Location: http://127.0.0.1:1/elsewhere\r\n", "which is not followed"},
          Case{200, "", "HTTP 200 with nothing in it"}}) {
        // The body is empty in all three cases; only the status and headers vary. Each header ends
        // in a carriage return and newline, as HTTP requires.
        test::LocalHttpServer server(test::LocalHttpServer::Mode::Answer, "", c.status, c.headers);
        LocalRemoteConfig remote(server.url(), Fault::None, 5);
        EXPECT_EQ(fetchOnce(remote), Status::Faulted) << c.expect;
        EXPECT_NE(remote.info().failure.find(c.expect), std::string::npos) << remote.info().failure;
        EXPECT_FALSE(remote.activate()) << c.expect;
    }
}

TEST(LocalRemoteConfig, AnHttpServerThatAnswersGivesTheRecord) {
    test::LocalHttpServer server(test::LocalHttpServer::Mode::Answer, kRecord);
    LocalRemoteConfig remote(server.url(), Fault::None, 5);
    ASSERT_EQ(fetchOnce(remote), Status::Completed) << remote.info().failure;
    remote.activate();
    EXPECT_EQ(remote.getString("config"), R"({"canShowAds": true})");
    // One fetch makes one request: activating and reading use what was already received and do not
    // go back to the server.
    EXPECT_EQ(server.requests(), 1);
}

TEST(LocalRemoteConfig, AnHttpServerThatAnswersGarbageOrAnErrorIsAFailedFetch) {
    {
        test::LocalHttpServer server(test::LocalHttpServer::Mode::Answer, "<html>not json</html>");
        LocalRemoteConfig remote(server.url(), Fault::None, 5);
        EXPECT_EQ(fetchOnce(remote), Status::Faulted);
        EXPECT_NE(remote.info().failure.find("not valid JSON"), std::string::npos) << remote.info().failure;
    }
    {
        // The error status has to be what is reported, although the body is not JSON either.
        test::LocalHttpServer server(test::LocalHttpServer::Mode::Answer, "gone", 404);
        LocalRemoteConfig remote(server.url(), Fault::None, 5);
        EXPECT_EQ(fetchOnce(remote), Status::Faulted);
        EXPECT_NE(remote.info().failure.find("404"), std::string::npos) << remote.info().failure;
    }
}

TEST(LocalRemoteConfig, AServerThatNeverAnswersTimesOutAndHoldsNothing) {
    test::LocalHttpServer server(test::LocalHttpServer::Mode::Silent);
    // The third argument is the time limit in seconds, kept short here because the test has to sit
    // it out.
    LocalRemoteConfig remote(server.url(), Fault::None, 0.3f);
    EXPECT_EQ(fetchOnce(remote), Status::Faulted);
    EXPECT_EQ(remote.info().lastFetchFailureReason, Reason::Error);
    // The first letter is left out so that both Timeout and timeout match.
    EXPECT_NE(remote.info().failure.find("imeout"), std::string::npos) << remote.info().failure;
}

// Destroying the service must cancel the request and drop its handler, which could otherwise touch
// objects that are already gone.
TEST(LocalRemoteConfig, ShuttingDownDuringAFetchAbandonsItWithoutItsHandler) {
    test::LocalHttpServer server(test::LocalHttpServer::Mode::Silent);
    // Declared outside the inner scope, so it outlives the service and can still be read after the
    // shutdown.
    std::atomic<bool> handled{false};
    {
        LocalRemoteConfig remote(server.url(), Fault::None, 60);
        remote.fetch(0, [&handled](Status) { handled = true; });
        // Waits until the server has seen the request, so that the service is destroyed during the
        // fetch and not before it began.
        ASSERT_TRUE(test::waitFor([&] { return server.requests() > 0; }));
    } // must not wait the minute out
    EXPECT_FALSE(handled);
}

} // namespace
} // namespace bq
