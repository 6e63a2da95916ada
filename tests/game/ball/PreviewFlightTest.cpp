#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "BallRig.hpp"
#include "game/ui/PauseMenu.hpp"

namespace bq {
namespace {

using test::BallRig;

struct Nearest {
    float distance = std::numeric_limits<float>::max();
    float seconds = 0; // flight time of the nearest point
};

/// The point of a polyline nearest to `p`; `times` holds the flight time of each vertex.
Nearest nearestOnPath(Vec2 p, const std::vector<Vec2>& path, const std::vector<float>& times) {
    Nearest best;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vec2 a = path[i - 1], ab = path[i] - a;
        const float len2 = ab.sqrLength();
        const float f = len2 > 0 ? std::clamp(Vec2::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        if (const float d = Vec2::distance(p, a + ab * f); d < best.distance)
            best = {d, times[i - 1] + (times[i] - times[i - 1]) * f};
    }
    return best;
}

class PreviewFlight : public testing::TestWithParam<Vec2> {};

// The template's authored preview against the physics: every dot lies on the flight it predicts,
// within 0.03 units plus 0.1 units per second of flight, and the dots reach two seconds into the
// flight (or down to the bottom of the world, where the prediction stops). The shots all leave the
// ledge at once: the prediction knows nothing of rolling.
TEST_P(PreviewFlight, EveryDotLiesOnTheRealPath) {
    BallRig r(BallRig::data("flight.json"));
    r.easyMode();
    r.skipOpening();
    r.ball().transform().setPosition({-9, 15.4f, 0}); // on the ledge, open air beyond it
    r.seconds(0.5f);

    r.drag(r.ballAt() + GetParam(), 0.5f);
    r.seconds(0.45f);
    std::vector<Vec2> dots;
    for (const auto* d : r.preview().dots())
        dots.push_back(d->transform().position().xy());
    ASSERT_GE(dots.size(), 5u);

    std::vector<Vec2> flight{r.ballAt()};
    std::vector<float> times{0};
    for (int i = 1; i <= 200; ++i) { // the release, then three seconds of flight
        r.frames(1);
        if (flight.back() == r.ballAt()) continue; // a frame without a physics step
        flight.push_back(r.ballAt());
        times.push_back(static_cast<float>(i) / 60.0f);
    }
    float reach = 0;
    for (std::size_t k = 0; k < dots.size(); ++k) {
        const Nearest n = nearestOnPath(dots[k], flight, times);
        EXPECT_LT(n.distance, 0.03f + 0.1f * n.seconds)
            << "dot " << k << " at " << dots[k].x << ", " << dots[k].y << ", " << n.seconds << " s into the flight";
        reach = std::max(reach, n.seconds);
    }
    EXPECT_TRUE(reach > 1.8f || dots.back().y < 1.0f) << "the dots end " << reach << " s into the flight";
}

INSTANTIATE_TEST_SUITE_P(Ball, PreviewFlight,
                         testing::Values(Vec2{-2, -2}, Vec2{-4, -1}, Vec2{-1, -3}, Vec2{-3, -4}, Vec2{-3, -0.8f},
                                         Vec2{-0.6f, -1.2f}));

// On the ground a level is built of, the dots of a medium shot come down with the flight and
// stop where it lands, instead of running on through the earth.
TEST(PreviewFlight, StopsWhereTheShotComesDownOnTheGround) {
    BallRig r(BallRig::data("ground_cut.json"));
    r.easyMode();
    r.skipOpening();
    r.ball().transform().setPosition({0, 5.4f, 0});
    r.seconds(3); // the camera is back from the gate and still, so the held finger stays put by the ball

    const Vec2 start = r.ballAt();
    r.drag(start + Vec2{-2.5f, -2.5f}, 1.0f);
    r.seconds(0.6f);
    std::vector<Vec2> dots;
    for (const auto* d : r.preview().dots())
        dots.push_back(d->transform().position().xy());
    ASSERT_GE(dots.size(), 10u);
    const auto highest = std::max_element(dots.begin(), dots.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
    EXPECT_GT(highest->y, start.y + 1.5f) << "the dots rise with the shot";
    EXPECT_NEAR(dots.back().y, 5.0f, 0.6f) << "and end at the ground";

    // Where the ball really comes down.
    r.seconds(2.5f);
    EXPECT_NEAR(dots.back().x, r.ballAt().x, 1.5f);
}

} // namespace
} // namespace bq
