// The full moon's scenery kinds: each draws on its point, nothing below its foot, and a flipped
// one mirrors it.
#include <gtest/gtest.h>

#include <vector>

#include "game/level/Decor.hpp"
#include "game/level/NightDecor.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "support/SmallPicture.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

constexpr Color kSky = test::kPictureSky;

struct Picture : test::SmallPicture {
    /// Pixels that are not sky, left of x 0 and right of it, at height y.
    std::pair<int, int> drawnAt(float y) {
        draw();
        int left = 0, right = 0;
        for (float x = -1.5f; x <= 1.5f; x += 0.05f)
            if (!(at(Vec2{x, y}) == kSky)) ++(x < 0 ? left : right);
        return {left, right};
    }
};

struct NightCase {
    const char* kind;
    float probeY; // world units above the foot, through the picture's middle
};

TEST(NightDecor, EveryKindStandsOnItsPointAndAFlipMirrorsIt) {
    for (const NightCase k : {NightCase{"lantern", 0.78f}, NightCase{"pine", 0.9f}, NightCase{"glowmushroom", 0.15f},
                              NightCase{"fence", 0.23f}, NightCase{"signpost", 0.9f}, NightCase{"owl", 0.3f}}) {
        SCOPED_TRACE(k.kind);
        EXPECT_TRUE(Decor::knownKind(k.kind));
        std::pair<int, int> plain, flipped;
        for (const bool flip : {false, true}) {
            Picture p;
            SceneObject& o = p.t.make("decor");
            auto& d = o.addComponent<Decor>();
            d.kind = k.kind;
            d.flip = flip;
            d.start();
            (flip ? flipped : plain) = p.drawnAt(k.probeY);
            EXPECT_EQ(p.drawnAt(-0.3f), (std::pair<int, int>{0, 0})) << "nothing below its foot";
        }
        EXPECT_GT(plain.first + plain.second, 0);
        EXPECT_NEAR(plain.first, flipped.second, 2) << "pixel rounding aside, the mirror image";
        EXPECT_NEAR(plain.second, flipped.first, 2);
    }
    EXPECT_TRUE(NightDecor::glows("lantern"));
    EXPECT_TRUE(NightDecor::glows("glowmushroom"));
    EXPECT_FALSE(NightDecor::glows("owl"));
}

} // namespace
} // namespace bq
