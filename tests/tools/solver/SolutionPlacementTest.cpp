// A solution found without --out never overwrites a committed one that still wins.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/GameRun.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"
#include "tools/solver/SolutionScript.hpp"

namespace bq {
namespace {

// Runs the placement of a newly found solution over combinations of committed and new scripts,
// each in its own temporary directory. The returned path, the contents of both files and the note
// together show which script was kept.
const std::filesystem::path kLevel = std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "levels/level01.tmj";

TEST(SolutionPlacement, TheCommittedFileIsReplacedOnlyByAWinnerWhenItNoLongerWins) {
    const std::string winning = test::readFile(SolutionScript::solutionFor(kLevel));
    ASSERT_FALSE(winning.empty());
    // Well-formed, but without any events, so it plays no shot and cannot win.
    const std::string stale = "{\n  \"comment\": \"by hand\",\n  \"events\": []\n}\n";
    struct Case {
        const char* what;
        const std::string* committed; // null: none yet
        const std::string& fresh;
        bool replaced;
    };
    const Case cases[] = {
        {"a committed file that still wins", &winning, winning, false},
        {"a stale committed file and a winning new one", &stale, winning, true},
        {"a stale committed file and a new one that does not win either", &stale, stale, false},
        {"no committed file and a winning new one", nullptr, winning, true},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::filesystem::path committed = dir.path() / "solve_level01.json";
        // The new script lies in the same directory under a name of its own, so both files exist
        // when place() chooses between them.
        const std::filesystem::path fresh = SolutionScript::besideOf(committed);
        EXPECT_EQ(fresh.filename(), "solve_level01.new.json");
        // A null pointer leaves the committed file absent, which differs from an empty one.
        if (c.committed) std::ofstream(committed) << *c.committed;
        std::ofstream(fresh) << c.fresh;
        const SolutionScript::Placement p = SolutionScript::place(kLevel, committed, fresh, test::gameBinary());
        if (c.replaced) {
            EXPECT_EQ(p.file, committed) << c.what << ": " << p.note;
            EXPECT_EQ(test::readFile(committed), c.fresh) << c.what;
            EXPECT_FALSE(std::filesystem::exists(fresh)) << c.what;
        } else {
            // When both scripts hold the same winning text, contents alone could not show a
            // replacement; the returned path and the new file still being there do.
            EXPECT_EQ(p.file, fresh) << c.what << ": " << p.note;
            // The pointer is dereferenced, so a case without a committed file must have `replaced`
            // set to true, as the last one does.
            EXPECT_EQ(test::readFile(committed), *c.committed) << c.what << ": the committed file is left as it is";
            EXPECT_EQ(test::readFile(fresh), c.fresh) << c.what;
        }
        EXPECT_FALSE(p.note.empty()) << c.what;
    }
}

} // namespace
} // namespace bq
