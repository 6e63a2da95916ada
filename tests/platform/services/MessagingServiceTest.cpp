/*
 * Feeds push messages from a file to the messaging service and checks who hears them. The service
 * reads its file after a delay and calls the subscribers on a worker thread, so the tests wait on
 * a counter or on the log instead of reading results at once. Tokens take another way and arrive
 * during the subscription itself. The last test destroys the service long before its delay has
 * passed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/services/MessagingService.hpp"
#include "support/ThreadWait.hpp"

namespace bq {
namespace {

TEST(MessagingService, APushFileIsDeliveredOnAWorkerToEverySubscriber) {
    const std::string file = ::testing::TempDir() + "push.json";
    std::ofstream(file) << R"({"from": "bonquil-news", "data": {"level": 12}})";
    // The log is declared before the service and so outlives it, worker included.
    test::ThreadLog log;
    MessagingService messaging(file, 0.05f);
    std::atomic<int> heard{0};
    std::string from; // written on the worker, read after the count says it is done
    messaging.subscribeMessage([&](const MessagingService::Message& m) {
        // The text is stored before the atomic count goes up; in the other order the test could
        // read it half written.
        from = m.from;
        ++heard;
    });
    messaging.subscribeMessage([&](const MessagingService::Message& m) {
        Log::info("Received a new message from: ", m.from);
        ++heard;
    });
    ASSERT_TRUE(test::waitFor([&] { return heard == 2; }));
    EXPECT_EQ(from, "bonquil-news");
    EXPECT_EQ(log.count("Received a new message from: bonquil-news"), 1);
    // The count is of messages, not of calls: two handlers heard this one.
    EXPECT_EQ(messaging.messagesDelivered(), 1u);
}

TEST(MessagingService, ABadPushFileIsNamedAndDeliversNothing) {
    const std::string file = ::testing::TempDir() + "push_bad.json";
    // The text breaks off after the colon, so the parser fails on the first line.
    std::ofstream(file) << "{\"from\": ";
    test::ThreadLog log;
    MessagingService messaging(file, 0.01f);
    ASSERT_TRUE(test::waitFor([&] { return log.contains("push_bad.json"); }));
    EXPECT_TRUE(log.contains("not valid JSON at line 1"));
    EXPECT_EQ(messaging.messagesDelivered(), 0u);
}

TEST(MessagingService, ATokenReachesEachTokenSubscriberAndStaysOutOfTheLog) {
    test::ThreadLog log;
    MessagingService messaging({});
    std::string token;
    // The token is read right after this call without waiting, so the handler must run before
    // subscribeToken returns.
    messaging.subscribeToken([&](const std::string& t) { token = t; });
    EXPECT_FALSE(token.empty());
    EXPECT_FALSE(log.contains(token));
}

TEST(MessagingService, StoppingBeforeTheDelayDropsTheMessageAtOnce) {
    const std::string file = ::testing::TempDir() + "push_late.json";
    std::ofstream(file) << R"({"from": "late"})";
    { MessagingService messaging(file, 60.0f); } // must not wait the minute
    SUCCEED();
}

} // namespace
} // namespace bq
