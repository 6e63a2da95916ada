// A designer's check of a map from the command line, whatever its file is called.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// Tiled hands the map's path on as one word: spaces and quotes in it are no problem of the check.
TEST(CheckLevelVerb, AMapWhosePathHasSpacesAndQuotesIsChecked) {
    test::TempDir dir;
    const std::filesystem::path map = dir.path() / "draft levels" / "Bob's \"first\" level.tmj";
    std::filesystem::create_directories(map.parent_path());
    std::filesystem::copy_file(std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "levels/level01.tmj", map);
    const test::GameRun r = test::runGame({"--check-level", map.string()});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.out.rfind(map.string() + ": ok\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("no solution"), std::string::npos) << "a new map has none yet: " << r.out;
}

} // namespace
} // namespace bq
