/*
 * Checks how a Curve turns its keys into values, with expected numbers worked out by hand. Curves
 * come from straight points, from keys with tangents, or from JSON through fromJson, and are then
 * probed with evaluate. The JSON cases reuse one Curve, so a later read has to replace the keys of
 * the earlier one.
 */
#include <gtest/gtest.h>

#include "platform/audio/Curve.hpp"
#include "platform/core/JsonFields.hpp"

namespace bq {

TEST(Curve, StraightSegmentsInterpolateAndHoldBeyondTheEnds) {
    const Curve c = Curve::linear({{0, 1}, {0.5f, 0.5f}, {1, 0}});
    const struct {
        float t, want;
    } cases[] = {{-1, 1}, {0, 1}, {0.25f, 0.75f}, {0.5f, 0.5f}, {0.75f, 0.25f}, {1, 0}, {5, 0}};
    for (const auto& k : cases)
        EXPECT_NEAR(c.evaluate(k.t), k.want, 1e-5f) << "t=" << k.t;
    EXPECT_EQ(Curve().evaluate(0.3f), 0.0f);
}

TEST(Curve, TangentsBendTheSegment) {
    // Flat tangents at both ends: an ease in and out, equal to the line only at the middle.
    const Curve c({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_NEAR(c.evaluate(0.5f), 0.5f, 1e-6f);
    // With both tangents 0 the segment is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(c.evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_LT(c.evaluate(0.1f), 0.1f);
}

TEST(Curve, ReadsEveryAuthoredFormAndRejectsBadOnes) {
    LoadContext ctx;
    Curve c;
    fromJson(nlohmann::json::parse("[[1, 0], [0, 2]]"), c, ctx);
    EXPECT_NEAR(c.evaluate(0.5f), 1.0f, 1e-6f) << "points are sorted by time";
    fromJson(nlohmann::json::parse(
                 R"({"keys": [{"time": 0, "value": 0, "outTangent": 0}, {"time": 1, "value": 1, "inTangent": 0}]})"),
             c, ctx);
    EXPECT_NEAR(c.evaluate(0.25f), 0.15625f, 1e-6f);
    fromJson(nlohmann::json::parse(R"({"linear": [[0, 3]]})"), c, ctx);
    // A lone key has no segment to interpolate, so its value holds far past its time.
    EXPECT_EQ(c.evaluate(9), 3.0f);
    for (const char* bad : {"5", R"([[0]])", R"({"keys": [{"time": 0}]})", R"({"points": []})"})
        EXPECT_THROW(fromJson(nlohmann::json::parse(bad), c, ctx), FieldError) << bad;
}

} // namespace bq
