#include <gtest/gtest.h>

#include "game/ui/MenuRig.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

// A player's round trip, by clicks alone, read from the run report as a scripted run writes it:
// level selection, level 1, pause, sound off, retry, pause, home.
TEST(Menus, FromTheLevelSelectionIntoLevel1PauseRetryAndHome) {
    test::MenuRig g(-1, true);
    test::LogCapture log;
    g.selection();
    int loads = 0;
    const int sub = g.engine().sceneLoaded.subscribe([&](Scene&) { ++loads; });
    InputSystem& input = *g.engine().system<InputSystem>();
    input.play(InputScript::load(std::filesystem::path(BONQUIL_TEST_DATA) / "menus/end_to_end.json"), "end_to_end");

    struct Check {
        float at; // seconds of the script
        int scene;
        std::vector<std::string> panels;
        bool sfxOn;
        const char* snapshot;
    };
    const Check checks[] = {
        {0.3f, 1, {}, true, "SFXEnbldMusicEnbld"},
        {1.6f, 2, {}, true, "SFXEnbldMusicEnbld"},
        {2.3f, 2, {"pauseUI"}, true, "SFXEnbldMusicEnbld"},
        {2.8f, 2, {"pauseUI"}, false, "SFXDisbldMusicEnbld"},
        {3.3f, 2, {"pauseUI", "retryUI"}, false, "SFXDisbldMusicEnbld"},
        {4.5f, 2, {}, false, "SFXDisbldMusicEnbld"},
        {5.3f, 2, {"pauseUI"}, false, "SFXDisbldMusicEnbld"},
        {5.8f, 2, {"pauseUI", "menuUI"}, false, "SFXDisbldMusicEnbld"},
        {7.0f, 0, {}, false, "SFXDisbldMusicEnbld"},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(testing::Message() << "at " << c.at << " s");
        while (input.scriptTime() < c.at)
            g.frames(1);
        const nlohmann::json r = g.engine().report();
        EXPECT_EQ(r["scene"]["buildIndex"], c.scene);
        if (c.scene == 0) continue; // the start scene has no panels of its own
        const nlohmann::json& m = r["menus"];
        EXPECT_EQ(m["panels"], nlohmann::json(c.panels));
        EXPECT_EQ(m["SFXisOn"], c.sfxOn);
        EXPECT_EQ(m["snapshot"], c.snapshot);
        if (c.scene == 1) {
            EXPECT_EQ(m["levels"], "c" + std::string(83, 'l'));
        }
        if (c.scene == 2 && !c.sfxOn && !c.panels.empty()) {
            EXPECT_EQ(g.object("SoundToggleState").getComponent<Text>()->getText(), "OFF");
        }
    }
    g.engine().sceneLoaded.unsubscribe(sub);
    EXPECT_EQ(loads, 3) << "level 1, its retry, the start scene";
    EXPECT_EQ(g.prefs().getString("SFX_State"), "OFF") << "the switch is saved";
    EXPECT_EQ(log.count(LogLevel::Error), 0) << (log.count(LogLevel::Error) ? log.lines().front().second : "");
}

} // namespace bq
