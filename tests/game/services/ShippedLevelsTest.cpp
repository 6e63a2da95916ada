// What the house advert says of the game: its level count is the count of maps it ships with.
#include <gtest/gtest.h>

#include <regex>

#include "game/services/ShippedLevels.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/services/HouseAdOverlay.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

namespace fs = std::filesystem;

TEST(ShippedLevels, CountsTheLevelSlotsWhoseMapIsMade) {
    test::TempDir assets;
    // The test's own asset directory starts without maps, so the first count is 0 and the later
    // one comes only from the files written here.
    test::TestEngine t{{}, test::ownAssets(assets, true)};
    EXPECT_EQ(ShippedLevels::count(), 0);
    // Slots 2, 3 and 5: levels 1, 2 and 4, with level 3 still to come.
    for (const char* made : {"levels/level01.tmj", "levels/level02.tmj", "levels/level04.tmj"})
        test::writeFile(assets.path() / made, "{}");
    // Three maps, although the highest level is 4: the gap at level 3 neither stops the count nor
    // is included in it.
    EXPECT_EQ(ShippedLevels::count(), 3);
    // Every occurrence of a known placeholder is filled, and an unknown one is left as it stands.
    EXPECT_EQ(HouseAdOverlay::filled("{levels} levels, {levels} to play, {other}"), "3 levels, 3 to play, {other}");
}

TEST(ShippedLevels, TheAdvertsTaglineSaysTheShippedCountInEveryLocale) {
    test::TestEngine t;
    int maps = 0;
    // The pattern must match the whole name with exactly two digits, so level1.tmj or a backup
    // copy would not be counted.
    for (const auto& e : fs::directory_iterator(fs::path(BONQUIL_SOURCE_ASSETS) / "levels"))
        if (std::regex_match(e.path().filename().string(), std::regex(R"(level\d\d\.tmj)"))) ++maps;
    ASSERT_EQ(ShippedLevels::count(), maps);
    const nlohmann::json locales = SceneFile::readJson(fs::path(BONQUIL_SOURCE_ASSETS) / "strings/locales.json");
    for (const std::string code : locales["locales"]) {
        const std::string line = HouseAdOverlay::filled(LocalizationSettings::getString(code, "Ads", "tagline"));
        // Takes the first run of digits in the line, so a translation must not place another
        // number before the level count.
        std::smatch number;
        ASSERT_TRUE(std::regex_search(line, number, std::regex(R"(\d+)"))) << code << ": " << line;
        EXPECT_EQ(number.str(), std::to_string(maps)) << code << ": " << line;
        // A brace still there means a placeholder in that translation was not filled.
        EXPECT_EQ(line.find('{'), std::string::npos) << code << ": " << line;
    }
}

} // namespace
} // namespace bq
