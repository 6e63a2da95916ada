/*
 * Checks achievement icons from the key to the screen: the mapping from a key to an icon name, the
 * pixels an icon paints, and the icon component on the rows of the achievements screen. The first
 * test groups the table's keys by kind and needs kinds and icons to match one to one. The second
 * draws icons off screen, unlocked and then locked, and compares pixel counts. The last shows the
 * real panel with one achievement unlocked in a recording cloud and compares its rows with the
 * table by index.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>

#include "game/services/Achievements.hpp"
#include "game/ui/AchievementsScreen.hpp"
#include "game/ui/MenuIcon.hpp"
#include "game/ui/MenuRig.hpp"
#include "platform/ui/OffscreenTarget.hpp"
#include "tests/game/services/RecordingCloud.hpp"

namespace bq {
namespace {

// An achievement's kind is its key up to the first digit: "Jump100Times" is a jump, "Untouchable" its own.
std::string kindOf(const std::string& key) {
    // A key without a digit comes back whole, and one that begins with a digit gives an empty
    // kind.
    std::string kind;
    for (char c : key) {
        // isdigit is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast.
        if (std::isdigit(static_cast<unsigned char>(c))) break;
        kind += c;
    }
    return kind;
}

struct Drawn {
    int coloured = 0; // pixels whose channels differ: not a grey
    int marked = 0;   // pixels the icon changed at all
};

// Paints the icon in an 80 by 80 box, 8 pixels in from each edge of the target, and counts what
// differs from the opaque black it was cleared to. An icon pixel of exactly that black is not
// counted.
Drawn draw(const std::string& icon, bool locked) {
    constexpr Color kBack{0, 0, 0, 255};
    OffscreenTarget target(96, 96);
    target.clear(kBack);
    MenuIcon m;
    m.setIcon(icon, locked);
    m.drawGraphic(UiDrawContext{target.renderer(), 1, 96, 96}, {8, 8, 80, 80}, 1);
    Drawn d;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const Color p = target.pixel(x, y);
            if (p == kBack) continue;
            ++d.marked;
            // A step of up to 2 between neighbouring channels still passes as grey: (100, 101,
            // 103) does, with steps of 1 and 2, while (100, 103, 103) counts as coloured.
            if (std::abs(p.r - p.g) > 2 || std::abs(p.g - p.b) > 2) ++d.coloured;
        }
    return d;
}

} // namespace

TEST(MenuIcon, EveryAchievementKindHasAnIconOfItsOwn) {
    std::map<std::string, std::string> iconOfKind;
    std::map<std::string, std::string> kindOfIcon;
    for (const Achievement& a : Achievements::all()) {
        SCOPED_TRACE(a.key());
        const std::string icon = MenuIcon::forAchievement(a.key());
        ASSERT_FALSE(icon.empty()) << "no icon for its kind";
        EXPECT_FALSE(MenuIcon::recipe(icon).empty()) << icon << " has no recipe";
        const std::string kind = kindOf(a.key());
        // emplace leaves an existing entry alone and returns it, so a kind's first key is compared
        // with itself and each later key with the first one's icon.
        const auto [k, newKind] = iconOfKind.emplace(kind, icon);
        EXPECT_EQ(k->second, icon) << "one kind, one icon";
        // The reverse map catches two kinds sharing an icon, which the first map would let
        // through.
        const auto [i, newIcon] = kindOfIcon.emplace(icon, kind);
        EXPECT_EQ(i->second, kind) << icon << " is drawn for two kinds";
    }
    // A floor on the number of kinds, without which an empty table would pass the loop unchecked.
    EXPECT_GE(iconOfKind.size(), 11U);
}

// Every icon is drawn, in colour while unlocked and only in greys when locked.
TEST(MenuIcon, ALockedIconIsDrawnInGreys) {
    std::set<std::string> icons{"play",       "settings", "statistics",    "achievements", "share",
                                "community",  "news",     "sound",         "music",        "motion",
                                "fullscreen", "language", "interfaceSize", "cloud",        "star"};
    for (const Achievement& a : Achievements::all())
        icons.insert(MenuIcon::forAchievement(a.key()));
    for (const std::string& icon : icons) {
        SCOPED_TRACE(icon);
        const Drawn open = draw(icon, false), shut = draw(icon, true);
        // A tenth of the box: 640 of its 6400 pixels.
        EXPECT_GT(open.marked, 80 * 80 / 10) << "the icon fills a fair part of its box";
        EXPECT_GT(open.coloured, 0);
        EXPECT_EQ(shut.coloured, 0) << "a locked icon is grey";
        // Only the counts are compared, not where the pixels lie.
        EXPECT_EQ(shut.marked, open.marked) << "greyed, the same shape";
    }
    EXPECT_EQ(draw("no such icon", false).marked, 0);
}

// The achievements screen gives each row its kind's icon, greyed until the achievement is won.
TEST(MenuIcon, TheAchievementsScreenShowsEachRowsIconLockedOrNot) {
    test::MenuRig g;
    test::RecordingCloud& cloud = test::RecordingCloud::install();
    // Unlocked before the panel is shown, as the rows are read after a single frame.
    cloud.unlocked.insert(Achievements::find("Untouchable")->id());
    SceneObject& panel = g.object("AchievementsPanel");
    panel.setActive(true);
    g.frames(1);
    const AchievementsScreen& screen = *panel.getComponent<AchievementsScreen>();
    const auto& table = Achievements::all();
    // Fatal, because the loop uses the row number as an index into the table.
    ASSERT_EQ(screen.rowCount(), static_cast<int>(table.size()));
    for (int i = 0; i < screen.rowCount(); ++i) {
        const Achievement& a = table[static_cast<std::size_t>(i)];
        SCOPED_TRACE(a.key());
        const MenuIcon* icon = nullptr;
        // The icon sits two levels below the row, under its Badge. If either is missing the
        // pointer stays null and the assertion stops the test before it is used.
        for (SceneObject* c : screen.row(i)->children())
            if (c->name() == "Badge")
                for (SceneObject* m : c->children())
                    if (m->name() == "Icon") icon = m->getComponent<MenuIcon>();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->icon, MenuIcon::forAchievement(a.key()));
        EXPECT_EQ(icon->locked, a.key() != "Untouchable");
    }
}

} // namespace bq
