#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "BallRig.hpp"
#include "game/ui/PauseMenu.hpp"

namespace bq {
namespace {

using test::BallRig;

/// Distance from a point to a polyline.
float distanceToPath(Vec2 p, const std::vector<Vec2>& path) {
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vec2 a = path[i - 1], ab = path[i] - a;
        const float len2 = ab.sqrLength();
        const float f = len2 > 0 ? std::clamp(Vec2::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, Vec2::distance(p, a + ab * f));
    }
    return best;
}

class PreviewFlight : public testing::TestWithParam<Vec2> {};

// The template's authored preview against the physics: every dot lies on the flight it predicts.
// The shots all leave the ledge at once: the prediction knows nothing of rolling.
TEST_P(PreviewFlight, EveryDotLiesOnTheRealPath) {
    BallRig r(BallRig::data("flight.json"));
    PauseMenu::setEasyMode(true);
    CamF& follow = *r.engine().engine().find("Main Camera")->getComponent<CamF>();
    follow.countdownValue = 0;
    follow.lerpTime = 0;
    r.ball().transform().setPosition({-9, 15.4f, 0}); // on the ledge, open air beyond it
    r.seconds(0.5f);

    r.drag(r.ballAt() + GetParam(), 0.5f);
    r.seconds(0.45f);
    std::vector<Vec2> dots;
    for (const auto* d : r.preview().dots()) dots.push_back(d->transform().position().xy());
    ASSERT_GE(dots.size(), 5u);

    std::vector<Vec2> flight{r.ballAt()};
    for (int i = 0; i < 140; ++i) { // the release, then a little over two seconds of flight
        r.frames(1);
        if (flight.back() != r.ballAt()) flight.push_back(r.ballAt());
    }
    for (std::size_t k = 0; k < dots.size(); ++k)
        EXPECT_LT(distanceToPath(dots[k], flight), 0.05f) << "dot " << k << " at " << dots[k].x << ", " << dots[k].y;
}

INSTANTIATE_TEST_SUITE_P(Krug, PreviewFlight,
                         testing::Values(Vec2{-2, -2}, Vec2{-4, -1}, Vec2{-1, -3}, Vec2{-3, -4}, Vec2{-3, -0.8f},
                                         Vec2{-0.6f, -1.2f}));

} // namespace
} // namespace bq
