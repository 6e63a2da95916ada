/*
 * Makes one call through each of the four AnalyticMgr operations and checks both results: the line
 * that reaches the log and the JSON entry left in analytics.jsonl in the engine's data directory.
 * The log capture has to exist before the calls, while the file is read back after them, so
 * entries are matched to calls by position.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/services/AnalyticMgr.hpp"
#include "platform/services/Services.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// A file that could not be opened gives an empty vector, which the size check reports; a line that
// is not JSON throws from parse.
std::vector<nlohmann::json> events(const std::filesystem::path& dir) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(AnalyticMgr, EachOperationLogsItsLineAndSendsItsParameter) {
    test::TestEngine t({"ServicesSystem"});
    test::LogCapture log;
    AnalyticMgr::LogLevelEvent("LEVEL_START", "Level3");
    AnalyticMgr::LogLevelTime("LEVEL_7_TIME", "2");
    AnalyticMgr::LogEvent("easymode_complete_level_7");
    AnalyticMgr::LogEventParam("AD_IMPRESSION", "placement", "win");

    EXPECT_TRUE(log.contains("LEVEL_START-Level_name-Level3"));
    EXPECT_TRUE(log.contains("LEVEL_7_TIME-Level_Time-2"));
    EXPECT_TRUE(log.contains("easymode_complete_level_7"));
    EXPECT_FALSE(log.contains("AD_IMPRESSION")) << "this operation sends without a log line";
    // Three lines for four calls: nothing else may log while the capture is alive.
    EXPECT_EQ(log.lines().size(), 3u);

    const auto sent = events(t.dataDir());
    // Fatal on a mismatch, because indexing past the end below would be undefined.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0]["name"], "LEVEL_START");
    EXPECT_EQ(sent[0]["parameter"], (nlohmann::json{{"Level_name", "Level3"}}));
    EXPECT_EQ(sent[1]["parameter"], (nlohmann::json{{"Level_Time", "2"}}));
    EXPECT_FALSE(sent[2].contains("parameter"));
    EXPECT_EQ(sent[3]["parameter"], (nlohmann::json{{"placement", "win"}}));
    EXPECT_TRUE(sent[0].contains("time"));
}

} // namespace
} // namespace bq
