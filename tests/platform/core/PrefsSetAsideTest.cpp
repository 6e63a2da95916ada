// A damaged preferences file that cannot be set aside is never written over.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/Prefs.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

TEST(PrefsSetAside, AFailedSetAsideKeepsTheFileAndSavesNothing) {
    test::TempDir dir;
    // A name so long that no backup name fits beside it (255 bytes a name), while the file itself opens.
    const std::filesystem::path file = dir.path() / (std::string(236, 'p') + ".json");
    const std::string damaged = R"({"levelReached": 9, )";
    std::ofstream(file) << damaged;
    {
        test::LogCapture log;
        Prefs prefs;
        EXPECT_FALSE(prefs.open(file));
        EXPECT_FALSE(prefs.saving()) << "a file that could not be kept aside is not written over";
        prefs.setInt("levelReached", 1);
        prefs.save();
        prefs.flush();
    }
    EXPECT_EQ(test::readFile(file), damaged) << "the player's damaged file is all there is of the progress";
}

} // namespace
} // namespace bq
