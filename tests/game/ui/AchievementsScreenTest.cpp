/*
 * Opens the achievements panel in the menu scene and compares its row texts, progress line and
 * toasts with the state held by a RecordingCloud. The tests change that state in two ways: they
 * insert ids straight into the cloud's set, as a cloud load would, or call unlock on an
 * achievement, which also sends a request and raises a toast. Changes show after a frame or more,
 * so each is followed by running the rig before the texts are read.
 */
#include <gtest/gtest.h>

#include "game/services/Achievements.hpp"
#include "game/ui/AchievementsScreen.hpp"
#include "game/ui/MenuRig.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/ui/Text.hpp"
#include "tests/game/services/RecordingCloud.hpp"

namespace bq {
namespace {

// Finds a child of the row by name and returns its text. A missing row or child gives a marker in
// brackets instead of a crash, so the failed comparison says what was absent.
std::string rowText(const AchievementsScreen& screen, int index, const std::string& child) {
    SceneObject* row = screen.row(index);
    if (!row) return "(no row)";
    for (SceneObject* c : row->children())
        if (c->name() == child) return c->getComponent<Text>()->getText();
    return "(no " + child + ")";
}

// Gives an achievement's position in the table, which the tests use as its row number; the rows
// must therefore keep the table's order. An unknown key gives -1.
int indexOf(const std::string& key) {
    const auto& table = Achievements::all();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].key() == key) return static_cast<int>(i);
    return -1;
}

TEST(AchievementsScreen, ListsTheSixtyInTheirLanguageWithTheirStateAndClosesByItsControl) {
    test::MenuRig g;
    test::RecordingCloud& cloud = test::RecordingCloud::install();
    // Inserting into the set bypasses unlock, so one achievement is already held when the panel
    // first opens, and the progress line must read 1 of 60.
    cloud.unlocked.insert(Achievements::find("Untouchable")->id());
    SceneObject& panel = g.object("AchievementsPanel");
    EXPECT_FALSE(panel.activeSelf()) << "hidden until the main menu's control opens it";
    panel.setActive(true);
    g.frames(1);
    const AchievementsScreen& screen = *panel.getComponent<AchievementsScreen>();
    ASSERT_EQ(screen.rowCount(), 60);
    const int untouchable = indexOf("Untouchable");
    EXPECT_EQ(rowText(screen, 0, "Name"), "First steps");
    EXPECT_EQ(rowText(screen, 0, "Description"), "Complete level 1.");
    EXPECT_EQ(rowText(screen, 0, "State"), "Locked");
    EXPECT_EQ(rowText(screen, untouchable, "State"), "Unlocked");
    // The checkpoint rows say what counts, not the number in their keys.
    EXPECT_EQ(rowText(screen, indexOf("Checkpoint100Times"), "Description"), "Reach more than 20 checkpoints.");
    EXPECT_EQ(g.object("AchievementsProgress").getComponent<Text>()->getText(), "1 of 60 unlocked");

    // The panel stays open during the switch, so rows that already exist have to take the new
    // language.
    LocalizationSettings::setSelectedLocale("ru");
    g.frames(1);
    EXPECT_EQ(rowText(screen, 0, "Name"), "Первые шаги");
    EXPECT_EQ(rowText(screen, untouchable, "State"), "Получено");
    EXPECT_EQ(g.object("AchievementsTitle").getComponent<Text>()->getText(), "Достижения");

    // An unlock while the screen is away shows at its next opening.
    panel.setActive(false);
    cloud.unlocked.insert(Achievements::find("Level1Completed")->id());
    panel.setActive(true);
    g.frames(1);
    EXPECT_EQ(rowText(screen, 0, "State"), "Получено");
    EXPECT_EQ(screen.rowCount(), 60) << "rows are made once";
    cloud.unlocked.insert(Achievements::find("Jump100Times")->id()); // as the cloud load reports it
    g.frames(1);
    EXPECT_EQ(rowText(screen, indexOf("Jump100Times"), "State"), "Получено") << "while the screen is up";

    g.click(1590, 128); // the close control, top right of the frame
    EXPECT_FALSE(panel.activeSelf());
    // The selected locale is shared by the whole process, so it is put back for the tests that
    // follow.
    LocalizationSettings::setSelectedLocale("en");
}

TEST(AchievementsScreen, EveryLocaleNamesAndDescribesEachAchievement) {
    test::MenuRig g;
    for (const Locale& locale : LocalizationSettings::availableLocales())
        for (const Achievement& a : Achievements::all()) {
            // Each achievement needs two strings in each locale, its key for the name and the key
            // with "Description" added, such as "Untouchable" and "UntouchableDescription".
            EXPECT_TRUE(LocalizationSettings::hasString(locale.code, "Achievements", a.key()))
                << locale.code << " " << a.key();
            EXPECT_TRUE(LocalizationSettings::hasString(locale.code, "Achievements", a.key() + "Description"))
                << locale.code << " " << a.key();
        }
}

TEST(AchievementsScreen, ANewUnlockShowsAToastWithItsNameInTheMenusAndInALevelAndARepeatShowsNone) {
    test::MenuRig g;
    test::RecordingCloud& cloud = test::RecordingCloud::install();
    SceneObject& toast = g.object("ToastPanel");
    Achievements::find("Stage1Complete")->unlock();
    g.seconds(0.6f);
    EXPECT_TRUE(toast.activeInHierarchy());
    EXPECT_EQ(g.object("ToastText").getComponent<Text>()->getText(), "Achievement unlocked: Stage 1 complete");
    // Hidden by hand, so that an active panel after the second unlock could come only from a new
    // toast.
    toast.setActive(false);
    Achievements::find("Stage1Complete")->unlock();
    g.seconds(0.6f);
    EXPECT_FALSE(toast.activeInHierarchy());
    // The recorder keeps repeated requests too, so a size of 1 shows that the second unlock
    // stopped before it reached the cloud.
    EXPECT_EQ(cloud.requests.size(), 1u);

    g.level(); // a level has its own toasts, shown over a paused game too
    g.menu().toggle_Pause();
    Achievements::find("CloudLand10")->unlock();
    g.seconds(0.6f);
    // The toast objects are looked up again by name, because the earlier reference belongs to the
    // menu scene that the level replaced.
    EXPECT_EQ(g.object("ToastText").getComponent<Text>()->getText(), "Achievement unlocked: 10 cloud landings");
    EXPECT_TRUE(g.object("ToastPanel").activeInHierarchy());
}

} // namespace
} // namespace bq
