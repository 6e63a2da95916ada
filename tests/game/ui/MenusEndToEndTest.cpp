/*
 * Runs a prepared input script against the headless game and compares the engine's run report with
 * a table of expected states at chosen script times. The script supplies the pointer, so the test
 * only steps frames and reads. Scene loads and log lines gather in the background and are judged
 * after the last row, together with the saved sound switch.
 */
#include <gtest/gtest.h>

#include "game/ui/MenuRig.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

// A player's round trip, by clicks alone, read from the run report as a scripted run writes it:
// the start scene's play control, the level selection, level 1, pause, sound off, retry, pause, home.
TEST(Menus, FromTheStartSceneIntoLevel1PauseRetryAndHome) {
    test::MenuRig g(-1, true);
    test::LogCapture log;
    int loads = 0;
    // Subscribed after the rig has already loaded the start scene, so that first load is not among
    // the 4 expected below.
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
    // Rows must stay in ascending time: the loop below only steps forward, so an earlier time
    // placed later would read the state of the row before it.
    const Check checks[] = {
        {0.5f, 0, {}, true, "SFXEnbldMusicEnbld"},
        {1.8f, 1, {}, true, "SFXEnbldMusicEnbld"},
        {3.1f, 2, {}, true, "SFXEnbldMusicEnbld"},
        {3.8f, 2, {"pauseUI"}, true, "SFXEnbldMusicEnbld"},
        {4.3f, 2, {"pauseUI"}, false, "SFXDisbldMusicEnbld"},
        {4.8f, 2, {"pauseUI", "retryUI"}, false, "SFXDisbldMusicEnbld"},
        {6.0f, 2, {}, false, "SFXDisbldMusicEnbld"},
        {6.8f, 2, {"pauseUI"}, false, "SFXDisbldMusicEnbld"},
        {7.3f, 2, {"pauseUI", "menuUI"}, false, "SFXDisbldMusicEnbld"},
        {8.5f, 0, {}, false, "SFXDisbldMusicEnbld"},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(testing::Message() << "at " << c.at << " s");
        // Sampling happens on the first frame at or past the given time, so a row needs some
        // distance from the script's next action.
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
    // The handler holds a reference to loads, which is destroyed before the rig, so it must not
    // stay subscribed during teardown.
    g.engine().sceneLoaded.unsubscribe(sub);
    EXPECT_EQ(loads, 4) << "the level selection, level 1, its retry, the start scene";
    EXPECT_EQ(g.prefs().getString("SFX_State"), "OFF") << "the switch is saved";
    for (const auto& [level, line] : log.lines())
        EXPECT_NE(level, LogLevel::Error) << line;
}

} // namespace bq
