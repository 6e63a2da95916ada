// The portals of the levels as authored: each portal and the ring where it lets the ball out share
// a colour, and the portals that lead to different places differ.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "game/level/Portal.hpp"
#include "game/level/PortalLook.hpp"
#include "tests/game/ball/BallRig.hpp"

namespace bq {
namespace {

// Holds copies of a portal's values, so a list of these can be compared without going back to the
// scene.
struct Seen {
    std::string name;
    Vec2 exit;
    Color colour, ring;
};

std::vector<Seen> portalsOf(test::BallRig& r) {
    r.frames(2);
    std::vector<Seen> out;
    for (const PortalLook* look : r.engine().engine().findObjectsOfType<PortalLook>()) {
        const Portal* p = look->gameObject().getComponent<Portal>();
        EXPECT_NE(p, nullptr);
        // A look without a Portal has already failed the check above. A portal with no exit is
        // left out of the list without failing, as it has no place to compare.
        if (!p || !p->exit) continue;
        out.push_back(
            {look->gameObject().name(), p->exit->transform().position().xy(), look->pairColour(), look->exitColour()});
    }
    return out;
}

// Rounds to tenths of a unit, so exits that differ only by float noise share one key: (12.04, 3)
// and (12, 3) both give "120,30".
std::string key(Vec2 at) {
    return std::to_string(std::lround(at.x * 10)) + "," + std::to_string(std::lround(at.y * 10));
}

TEST(PortalLook, EachPairSharesOneColourAndPairsToDifferentPlacesDiffer) {
    for (const char* level : {"level12", "level21"}) {
        SCOPED_TRACE(level);
        test::BallRig r{std::string(BONQUIL_SOURCE_ASSETS) + "/levels/" + level + ".tmj"};
        const std::vector<Seen> seen = portalsOf(r);
        // With fewer than two portals the comparisons below would pass without having compared
        // anything.
        ASSERT_GE(seen.size(), 2u);
        std::map<std::string, Color> byPlace;
        for (const Seen& s : seen) {
            EXPECT_EQ(s.colour, s.ring) << s.name << ": the exit ring is drawn in the portal's colour";
            // emplace leaves an existing entry alone. For a second portal to the same place, fresh
            // is false and it->second is still the first portal's colour, which this one must
            // match.
            auto [it, fresh] = byPlace.emplace(key(s.exit), s.colour);
            EXPECT_TRUE(fresh || it->second == s.colour)
                << s.name << " leads where another portal of another colour does";
        }
        // Every place of the network its own colour, as far as the palette goes.
        std::vector<Color> colours;
        for (const auto& [place, c] : byPlace) {
            // Compares the place with those visited before it, so each pair is met once. Once
            // kPairs colours are stored, the comparison stops, as a further place may repeat one.
            for (const Color other : colours)
                if (colours.size() < PortalLook::kPairs) EXPECT_NE(c, other) << "two places share " << place;
            colours.push_back(c);
        }
    }
}

TEST(PortalLook, TheDecoysOfANetworkShowTheColourOfWhereTheyLead) {
    test::BallRig r{std::string(BONQUIL_SOURCE_ASSETS) + "/levels/level21.tmj"};
    std::map<std::string, Color> byName;
    for (const Seen& s : portalsOf(r))
        byName[s.name] = s.colour;
    // operator[] adds a default colour for a name it does not find, so these three are checked
    // first.
    ASSERT_TRUE(byName.count("portal home") && byName.count("portal back") && byName.count("portal one"));
    EXPECT_EQ(byName["portal back"], byName["portal home"]) << "both send the ball home";
    EXPECT_NE(byName["portal back"], byName["portal one"]);
    EXPECT_EQ(byName["portal behind"], byName["portal loop"]);
    EXPECT_NE(byName["portal behind"], byName["portal four"]);
}

} // namespace
} // namespace bq
