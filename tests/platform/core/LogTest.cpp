/*
 * Writes log lines to a temporary file with debug output off, then on, and reads the file back. A
 * capture listens meanwhile, so the two outputs can be compared.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/core/Log.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Debug lines reach the log file only while switched on; listeners hear them either way.
TEST(Log, DebugLinesAreWrittenOnlyWhileSwitchedOn) {
    test::TempDir dir;
    const auto file = dir.path() / "test.log";
    Log::openFile(file);
    test::LogCapture heard;
    Log::debug("trace one");
    Log::info("said");
    Log::setDebugEnabled(true);
    Log::debug("trace two");
    Log::setDebugEnabled(false);
    // Closed before reading, so that the lines are in the file by then.
    Log::closeFile();
    const std::string text = read(file);
    EXPECT_EQ(text.find("trace one"), std::string::npos);
    EXPECT_NE(text.find("[debug] trace two"), std::string::npos);
    EXPECT_NE(text.find("[info] said"), std::string::npos);
    // Both debug lines were heard, though the file has one.
    EXPECT_EQ(heard.count(LogLevel::Debug), 2);
}

} // namespace
} // namespace bq
