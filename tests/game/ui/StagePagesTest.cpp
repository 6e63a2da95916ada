// The stage pages with a map of the next stage made: the level selection opens the page of the
// level to play next, "Next" after a stage's last level plays the first of the next stage, and that
// level plays its stage's song. The real assets serve, with small fixture maps in the later slots.
#include <filesystem>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/audio/MusicManager.hpp"
#include "game/ui/MenuRig.hpp"
#include "game/ui/PauseMenu.hpp"
#include "game/ui/Transition.hpp"
#include "game/ui/UISlider.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Button.hpp"

namespace bq {
namespace {

namespace fs = std::filesystem;

const fs::path kCourse = fs::path(BONQUIL_TEST_DATA) / "levels/sky_castle_course.tmj";

/// The game's assets, linked into `dir`, with `maps` (file name, fixture) in place of its levels of those
/// names; an empty fixture leaves that level unmade, whatever the game ships.
void assetsWithMaps(const test::TempDir& dir, const std::vector<std::pair<std::string, fs::path>>& maps) {
    const fs::path source = BONQUIL_SOURCE_ASSETS;
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "levels") fs::create_symlink(entry.path(), dir.path() / entry.path().filename());
    fs::create_directories(dir.path() / "levels");
    for (const auto& entry : fs::directory_iterator(source / "levels"))
        fs::create_symlink(entry.path(), dir.path() / "levels" / entry.path().filename());
    for (const auto& [name, fixture] : maps) {
        fs::remove(dir.path() / "levels" / name);
        if (!fixture.empty()) fs::copy_file(fixture, dir.path() / "levels" / name);
    }
}

/// The menus rig's engine on assets of its own: the start scene's long-lived objects loaded.
struct StageRig {
    test::TempDir assets;
    test::TestEngine t;

    StageRig(const std::vector<std::pair<std::string, fs::path>>& maps, int levelReached)
        : t(std::vector<std::string>{"PhysicsSystem", "AnimSystem", "AudioSystem", "UiSystem", "LocaleSystem",
                                     "ServicesSystem"},
            config(assets, maps)) {
        test::freshMenuRun(t);
        t.engine().prefs().setInt("levelReached", levelReached);
        t.engine().loadSceneNow(SceneManager::kStartScene);
    }
    static EngineConfig config(const test::TempDir& dir, const std::vector<std::pair<std::string, fs::path>>& maps) {
        assetsWithMaps(dir, maps);
        EngineConfig c;
        c.assetsDir = dir.path();
        return c;
    }
    std::string levels() { return t.engine().report()["menus"]["levels"].get<std::string>(); }
};

} // namespace

// The selection opens on the stage of the next level to play; a level made is current there, one
// still to come stays locked as before.
TEST(StagePages, TheSelectionOpensOnTheStageOfTheNextLevel) {
    struct Case {
        int reached;
        bool made; // the next level's map exists
        int page;
        char next; // the next level's button
    };
    for (const Case c :
         {Case{27, false, 0, 'c'}, Case{28, true, 1, 'c'}, Case{28, false, 1, 'l'}, Case{56, true, 2, 'c'}}) {
        SCOPED_TRACE(c.reached);
        std::vector<std::pair<std::string, fs::path>> maps;
        char file[32];
        std::snprintf(file, sizeof file, "level%02d.tmj", c.reached + 1);
        if (c.reached + 1 > 28) maps.emplace_back(file, c.made ? kCourse : fs::path{});
        StageRig g(maps, c.reached);
        g.t.engine().loadSceneNow(SceneManager::kLevelSelection);
        g.t.frames(1);
        const UISlider* slider = g.t.engine().findObjectOfType<UISlider>();
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->page(), c.page);
        const std::string levels = g.levels();
        ASSERT_EQ(levels.size(), 84u);
        EXPECT_EQ(levels[static_cast<std::size_t>(c.reached)], c.next);
        EXPECT_EQ(levels[static_cast<std::size_t>(c.reached + 1)], 'l') << "the level after it is still locked";
    }
}

std::string songPlaying() {
    AudioSource* song = MusicManager::Instance().inGameMusic.get();
    return song && song->isPlaying() ? song->clip.name() : "none";
}

// After level 28's win "Next" plays level 29 when its map is made, with the sky castle's song.
TEST(StagePages, NextAfterTheStagesLastLevelPlaysTheNextStage) {
    StageRig g({{"level29.tmj", kCourse}}, 28);
    const int last = SceneManager::kFirstLevel + 27;
    g.t.engine().loadSceneNow(g.t.engine().asset("levels/level28.tmj"), last);
    g.t.frames(1);
    auto* menu = g.t.engine().findObjectOfType<PauseMenu>(true);
    ASSERT_NE(menu, nullptr);
    menu->next({});
    g.t.seconds(1);
    ASSERT_EQ(g.t.scene().buildIndex(), last + 1) << "level 29, not a page of locks";
    g.t.frames(2);
    EXPECT_EQ(songPlaying(), "music/ingame_sky");
}

// A sky castle level opened from the level selection plays the sky castle's song, and a forest
// level after it the forest's again.
TEST(StagePages, EachStagesLevelsPlayTheirStagesSong) {
    StageRig g({{"level29.tmj", kCourse}}, 28);
    for (const auto& [buildIndex, song] : {std::pair{SceneManager::kFirstLevel + 28, "music/ingame_sky"},
                                           std::pair{SceneManager::kFirstLevel + 3, "music/ingame_forest"}}) {
        SCOPED_TRACE(buildIndex);
        g.t.engine().loadSceneNow(SceneManager::kLevelSelection);
        g.t.frames(1);
        auto* transition = g.t.engine().findObjectOfType<Transition>();
        ASSERT_NE(transition, nullptr);
        transition->LoadScene(buildIndex);
        g.t.seconds(3);
        ASSERT_EQ(g.t.scene().buildIndex(), buildIndex);
        EXPECT_EQ(songPlaying(), song);
    }
}

} // namespace bq
