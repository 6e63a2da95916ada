// Starting a level where a designer wants to test it, at rest, with no opening.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../game/ball/BallRig.hpp"
#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"
#include "tools/designer/LevelStart.hpp"

namespace bq {
namespace {

// A point leaves the object id at 0, which is why "0" is refused as an id. Text left over after a
// number fails the whole value, as in "1,2,3" and "3.5", and so do 2e6 and nan as coordinates.
TEST(LevelStart, ParsesAPointOrAnObjectId) {
    struct Case {
        const char* text;
        bool ok;
        std::optional<Vec2> point;
        std::int64_t id;
    };
    const Case cases[] = {
        {"12.5,3", true, Vec2{12.5f, 3}, 0},
        {"-4,0", true, Vec2{-4, 0}, 0},
        {"7", true, std::nullopt, 7},
        {"", false, {}, 0},
        {"a,b", false, {}, 0},
        {"1,", false, {}, 0},
        {",2", false, {}, 0},
        {"1,2,3", false, {}, 0},
        {"0", false, {}, 0},
        {"-3", false, {}, 0},
        {"3.5", false, {}, 0},
        {"2e6,1", false, {}, 0},
        {"nan,1", false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto spot = LevelStart::parse(c.text);
        // Fatal on a mismatch, because the lines below read through the optional.
        ASSERT_EQ(spot.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(spot->objectId, c.id);
        ASSERT_EQ(spot->point.has_value(), c.point.has_value());
        if (c.point) {
            EXPECT_FLOAT_EQ(spot->point->x, c.point->x);
            EXPECT_FLOAT_EQ(spot->point->y, c.point->y);
        }
    }
}

TEST(LevelStart, WithNoOpeningTheBallCanBeAimedAtOnce) {
    test::BallRig r(std::string(BONQUIL_SOURCE_ASSETS) + "/levels/level01.tmj");
    ASSERT_TRUE(LevelStart::skipOpening(r.engine().engine()));
    const Vec2 start = r.ballAt();
    // The pull is down and to the left, and the launch is expected the other way, to the right.
    r.drag(start + Vec2{-3, -2});
    r.seconds(0.6f);
    EXPECT_GT(r.ballAt().x, start.x + 0.5f) << "the drag launched the ball: " << r.ballAt().x;
    const FollowCamera& follow = *r.engine().engine().find("Main Camera")->getComponent<FollowCamera>();
    EXPECT_FALSE(follow.countingDown());
    EXPECT_FALSE(follow.glidingToDoor());
}

/// Level 1 headless for `frames` frames with `args`, in a data directory of its own.
test::GameRun playLevel1(int frames, const std::string& args) {
    // The directory goes when this returns; the report has been read into the result by then.
    test::TempDir dir;
    std::vector<std::string> all = {"--level", "1", "--frames", std::to_string(frames)};
    for (std::string& w : test::words(args))
        all.push_back(std::move(w));
    return test::runHeadless(dir, all);
}

// Level 1's ground piece 4 spans x 13 to 19 with its top at y 3; the ball's radius is 0.4.
TEST(LevelStart, TheBallStartsAtRestWhereTheCommandLineSaysAndTheReportSaysWhere) {
    struct Case {
        const char* args;
        Vec2 at;
        nlohmann::json from;
        bool intro;
    };
    // With an object id the ball is set on the middle of its top: x is (13 + 19) / 2 = 16 and y is
    // 3 + 0.4 = 3.4. `from` is a JSON object for an id and a plain string otherwise. Either option
    // drops the opening; only the run without arguments reports it.
    const Case cases[] = {
        {"--start-at 15,3.4", {15, 3.4f}, "point", false},
        {"--start-at 4", {16, 3.4f}, {{"object", 4}}, false},
        {"--no-intro", {6, 2.6f}, "BallStart", false},
        {"", {6, 2.6f}, "BallStart", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const test::GameRun r = playLevel1(30, c.args);
        // Fatal, since a run that failed may have left no report to look into.
        ASSERT_EQ(r.status, 0) << r.output;
        ASSERT_TRUE(r.report.contains("start")) << r.report.dump();
        const auto& s = r.report["start"];
        EXPECT_NEAR(s["x"].get<float>(), c.at.x, 0.01f);
        EXPECT_NEAR(s["y"].get<float>(), c.at.y, 0.01f);
        EXPECT_EQ(s["from"], c.from);
        EXPECT_EQ(s["intro"], c.intro);
        // Half a second later the ball still rests there.
        EXPECT_NEAR(r.report["ball"]["x"].get<float>(), c.at.x, 0.05f);
        // Height has more room than x: a ball set at 2.6 that settles at 2.4 still passes.
        EXPECT_NEAR(r.report["ball"]["y"].get<float>(), c.at.y, 0.25f);
        // Checked only for the two --start-at runs; the others start at the map's own place.
        if (c.from != "BallStart") {
            EXPECT_NEAR(r.report["camera"]["x"].get<float>(), c.at.x, 0.5f) << "the view starts on the ball";
        }
    }
}

// 999 is a well-formed id, so it can be refused only against the map's objects, while the two
// values in the loop are already refused by their form. Both ways end with status 2 and the usage
// text.
TEST(LevelStart, AnIdTheMapDoesNotHaveIsABadValue) {
    const test::GameRun r = playLevel1(5, "--start-at 999");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("has no object 999"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("usage: bonquil"), std::string::npos) << r.output;
    // "-2" follows --start-at as a word of its own and must be taken as its bad value.
    for (const char* args : {"--start-at 1,x", "--start-at -2"}) {
        const test::GameRun bad = playLevel1(5, args);
        EXPECT_EQ(bad.status, 2) << args;
        EXPECT_NE(bad.output.find("usage: bonquil"), std::string::npos) << args << ": " << bad.output;
    }
}

} // namespace
} // namespace bq
