/*
 * Loads the animation assets that ship with the game and checks them against what the code
 * expects. The first test only asks that the files parse, the second that they hold the names
 * looked up at run time, and the third plays the ball's machine frame by frame and measures its
 * motion. The first two need no running frames; they read the files through the static load
 * functions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/anim/AnimAssetReader.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/SkeletonData.hpp"
#include "platform/core/SceneObject.hpp"
#include "support/TestEngine.hpp"
#include "tests/platform/anim/AnimFixtures.hpp"

namespace bq {

namespace {
// Looks at the direct parent folder only; a file nested deeper below "skeletons" would be read as
// a machine.
bool isSkeleton(const std::filesystem::path& p) { return p.parent_path().filename() == "skeletons"; }
} // namespace

TEST(AnimAssets, EveryShippedAssetLoads) {
    test::TestEngine t;
    // An empty name yields the folder that holds the assets.
    const auto dir = AnimatorController::assetPath("");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        SCOPED_TRACE(entry.path().string());
        try {
            if (isSkeleton(entry.path()))
                (void)SkeletonData::load(entry.path());
            else
                (void)AnimatorController::load(entry.path());
        } catch (const AnimAssetError& e) {
            // Records the failure and goes on, so one run names all the files that throw this
            // error.
            ADD_FAILURE() << e.what();
        }
    }
    // An empty folder would otherwise pass, since the loop would have nothing to check.
    EXPECT_GT(files, 0);
}

// The parameter, state and animation names that game components use by name.
TEST(AnimAssets, MachinesHoldTheNamesTheGameUses) {
    test::TestEngine t;
    struct Machine {
        const char* file;
        std::vector<std::pair<const char*, AnimParamType>> parameters;
        std::vector<const char*> states;
    };
    // An empty state list means that only the parameters are checked for that machine.
    const Machine machines[] = {
        {"ball_idle1.json",
         {{"jump", AnimParamType::Bool}, {"rotation", AnimParamType::Bool}, {"hurt", AnimParamType::Trigger}},
         {"Idle", "rotation", "jump"}},
        {"gate.json", {{"ve", AnimParamType::Trigger}, {"Close", AnimParamType::Trigger}}, {}},
        {"trampoline.json", {{"jump", AnimParamType::Trigger}}, {}},
        {"hopper.json", {{"b", AnimParamType::Bool}}, {}},
        {"biting_plant.json", {{"biting", AnimParamType::Trigger}}, {}},
        {"transition_cover.json", {{"Start", AnimParamType::Trigger}}, {}},
    };
    for (const Machine& m : machines) {
        SCOPED_TRACE(m.file);
        auto c = AnimatorController::load(AnimatorController::assetPath(m.file));
        for (const auto& [name, type] : m.parameters) {
            const int i = c->parameterIndex(name);
            // Must stop here on a miss: a negative index cast to size_t would read far outside the
            // parameters.
            ASSERT_GE(i, 0) << name;
            EXPECT_EQ(c->parameters[static_cast<std::size_t>(i)].type, type) << name;
        }
        // States are looked up in the first layer only.
        for (const char* s : m.states)
            EXPECT_GE(c->layers[0].stateIndex(s), 0) << s;
    }
    const std::pair<const char*, std::vector<const char*>> skeletons[] = {
        {"skeletons/cloud.json", {"idle", "explode", "reverse"}},
        {"skeletons/shooter.json", {"idle", "shooting"}},
        {"skeletons/hopper.json", {"jumping"}},
        {"skeletons/bird.json", {"idle", "smile"}},
        {"skeletons/menu_logo.json", {"pump", "idle"}},
    };
    for (const auto& [file, names] : skeletons) {
        SCOPED_TRACE(file);
        auto d = SkeletonData::load(AnimatorController::assetPath(file));
        for (const char* n : names)
            EXPECT_TRUE(d->findAnimation(n)) << n;
    }
}

// The ball's body as the ball controller drives it: pulse at rest, spin in flight, squash on landing.
TEST(AnimAssets, BallBodyPulsesSpinsAndSquashes) {
    test::TestEngine t{{"AnimSystem"}};
    SceneObject& body = t.make("idle1");
    SceneObject& circle = t.make("Circle", &body);
    body.addComponent<test::FakeSprite>();
    circle.addComponent<test::FakeSprite>();
    auto& anim = body.addComponent<Animator>();
    anim.controller = "ball_idle1.json";
    const auto state = [&] { return anim.getCurrentAnimatorStateInfo(0).name; };

    t.seconds(0.6f);
    EXPECT_EQ(state(), "Idle");
    EXPECT_GT(circle.transform().localScale().x, 1.05f) << "the idle circle pulses";

    anim.setBool("jump", true);
    t.seconds(0.2f);
    EXPECT_EQ(state(), "jump");
    EXPECT_LT(body.transform().localEulerAngles().z, -30.0f) << "spins in flight";

    anim.setBool("jump", false);
    // Extremes over the whole second after landing, since the squash may peak in any frame.
    float widest = 0, footDrift = 0;
    for (int i = 0; i < 60; ++i) { // the turn in the air finishes first
        t.frames(1);
        // At rest the foot is at 0 - 0.4 * 1 = -0.4. If the height shrinks to 0.9, the body must
        // sink to y -0.04 to keep it there: -0.04 - 0.36 = -0.4.
        widest = std::max(widest, body.transform().localScale().x);
        // The body is 0.8 world units across: its lowest point stays where the ball touches the ground.
        const float foot = body.transform().localPosition().y - 0.4f * body.transform().localScale().y;
        footDrift = std::max(footDrift, std::fabs(foot + 0.4f));
    }
    EXPECT_GT(widest, 1.05f) << "squashes as it lands";
    EXPECT_LT(widest, 1.15f) << "a bounce, not a flattening";
    EXPECT_LT(footDrift, 0.01f) << "the squash keeps its foot on the ground";
    EXPECT_EQ(state(), "Idle");
    // The spin must leave no leftover angle once Idle is back.
    EXPECT_FLOAT_EQ(body.transform().localEulerAngles().z, 0.0f);

    anim.setBool("rotation", true);
    t.frames(2);
    EXPECT_EQ(state(), "rotation");
    anim.setBool("rotation", false);
    t.frames(1);
    EXPECT_EQ(state(), "Idle");

    // A trigger needs no reset by the caller: half a second later the state is Idle again without
    // another call.
    anim.setTrigger("hurt");
    t.frames(1);
    EXPECT_EQ(state(), "hurt");
    t.seconds(0.5f);
    EXPECT_EQ(state(), "Idle");
}

} // namespace bq
