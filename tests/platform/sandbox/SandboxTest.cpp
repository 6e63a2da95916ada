/*
 * Plays a scripted drag on the sandbox scene in two ways. The first test steps an engine in this
 * process and watches the ball and the trigger zone frame by frame. The second starts the game
 * binary three times and compares the reports as text, so any drift between a live script, its
 * recording and a repeat shows up.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/input/InputScript.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/sandbox/TintWhileOccupied.hpp"
#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

const std::filesystem::path kSandbox = std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "scenes/sandbox.json";
const std::filesystem::path kThrow = std::filesystem::path(BONQUIL_TEST_DATA) / "sandbox/throw_left.json";

TEST(Sandbox, ADragThrowsTheBallThroughTheTriggerZoneWhichLightsWhileItIsInside) {
    test::TestEngine t({"InputSystem", "PhysicsSystem"});
    t.engine().loadSceneNow(kSandbox);
    t.engine().system<InputSystem>()->play(InputScript::load(kThrow), kThrow.string());
    auto* zone = t.engine().find("trigger zone")->getComponent<TintWhileOccupied>();
    auto* ball = t.engine().find("ball")->getComponent<Rigidbody2D>();
    bool litUp = false;
    for (int i = 0; i < 150; ++i) {
        t.frames(1);
        // Checked after each frame because the ball is only passing through: by the end of the 150
        // frames the zone is empty again.
        litUp |= zone->inside() > 0;
    }
    EXPECT_TRUE(litUp);
    EXPECT_EQ(zone->inside(), 0) << "it went dark again once the ball left";
    EXPECT_LT(ball->transform().position().x, -1.0f) << "thrown away from the drag";
}

/// Runs the game binary headless on the sandbox; returns its report.
nlohmann::json runSandbox(const test::TempDir& dir, std::vector<std::string> args) {
    // These go in front of the caller's arguments, so that each run has the same 240 frames and
    // the same scene.
    args.insert(args.begin(), {"--frames", "240", "--scene", kSandbox.string()});
    const test::GameRun run = test::runHeadless(dir, args);
    EXPECT_EQ(run.status, 0) << run.output;
    nlohmann::json r = run.report;
    r.erase("input"); // names the script file
    return r;
}

TEST(Sandbox, ARecordedDragReplaysToTheSameReport) {
    test::TempDir a, b, c; // each run starts from a fresh install
    const auto recording = a.path() / "recorded.json";
    const auto first = runSandbox(a, {"--input", kThrow.string(), "--record", recording.string()});
    const auto replay = runSandbox(b, {"--input", recording.string()});
    const auto again = runSandbox(c, {"--input", kThrow.string()});
    ASSERT_TRUE(first.contains("thrown"));
    // Without this, three runs in which the drag did nothing would agree just as well.
    EXPECT_NE(first["thrown"]["ball"]["x"].get<double>(), 0.0);
    EXPECT_EQ(first.dump(), replay.dump());
    EXPECT_EQ(first.dump(), again.dump());
}

} // namespace
} // namespace bq
