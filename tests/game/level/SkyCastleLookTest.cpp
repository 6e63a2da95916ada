// The sky castle's look: chosen by the map's stage, it dresses the map's ground and walls as
// masonry and its backdrop as sky and clouds; its scenery kinds stand on their points and stir.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/CastleMasonry.hpp"
#include "game/level/Decor.hpp"
#include "game/level/GroundPainter.hpp"
#include "game/level/GroundPiece.hpp"
#include "game/level/SkyCastleLook.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "support/SmallPicture.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

namespace fs = std::filesystem;
constexpr Color kSky = test::kPictureSky;

struct Dressing {
    int masonry = 0, stone = 0, plank = 0, tower = 0, painters = 0, grass = 0;
    Color sky;
};

/// Loads `map` and counts how its earth is dressed.
Dressing dressingOf(const fs::path& map) {
    test::TestEngine t{{"PhysicsSystem", "AnimSystem", "AudioSystem", "UiSystem", "LocaleSystem", "ServicesSystem"}};
    t.engine().loadSceneNow(map, 40);
    t.frames(1);
    Dressing d;
    for (const auto& o : t.scene().objects()) {
        if (auto* m = o->getComponent<CastleMasonry>(); m && m->isActiveAndEnabled()) {
            ++d.masonry;
            d.stone += m->kind == "stone";
            d.plank += m->kind == "plank";
            d.tower += m->kind == "tower";
        }
        if (auto* p = o->getComponent<GroundPainter>(); p && p->isActiveAndEnabled()) ++d.painters;
        if (o->name() == "grass")
            if (auto* s = o->getComponent<SpriteRenderer>(); s && s->isActiveAndEnabled()) ++d.grass;
        if (o->name() == "Sky")
            if (auto* s = o->getComponent<SpriteRenderer>()) d.sky = s->sprite.fill;
    }
    return d;
}

} // namespace

// A map of stage 2 wears the castle without a word on any object: walls are towers, the thin
// bridge is wood, the rest stone, and no earth or grass is left; a forest map keeps its earth.
TEST(SkyCastleLook, TheMapsStageChoosesTheCastlesMasonry) {
    const Dressing castle = dressingOf(fs::path(BONQUIL_TEST_DATA) / "levels/sky_castle_course.tmj");
    EXPECT_EQ(castle.painters, 0);
    EXPECT_EQ(castle.grass, 0);
    EXPECT_EQ(castle.tower, 5) << "the four bounding walls and the tower";
    EXPECT_EQ(castle.plank, 1);
    EXPECT_EQ(castle.stone, 4);
    EXPECT_EQ(castle.masonry, castle.tower + castle.plank + castle.stone);

    // Level 7 has the forest's noon light, the sky the castle's is measured against.
    const Dressing forest = dressingOf(fs::path(BONQUIL_SOURCE_ASSETS) / "levels/level07.tmj");
    EXPECT_EQ(forest.masonry, 0);
    EXPECT_GT(forest.painters, 0);
    EXPECT_GT(forest.grass, 0);
    // The castle's sky is bluer and brighter than the forest's.
    EXPECT_GT(castle.sky.b - castle.sky.r, forest.sky.b - forest.sky.r);
    EXPECT_GE(castle.sky.r + castle.sky.g + castle.sky.b, forest.sky.r + forest.sky.g + forest.sky.b - 30);
}

struct Picture : test::SmallPicture {
    std::vector<Color> area(float x0, float x1, float y0, float y1) {
        draw();
        std::vector<Color> out;
        for (float y = y0; y <= y1; y += 0.05f)
            for (float x = x0; x <= x1; x += 0.05f)
                out.push_back(at(Vec2{x, y}));
        return out;
    }
};

bool anyDrawn(const std::vector<Color>& colours) {
    for (Color c : colours)
        if (!(c == kSky)) return true;
    return false;
}

// Each castle kind is drawn above its foot and nothing below it; cloth and flame move with time
// while a shield, a window, a statue and a pot stand still.
TEST(SkyCastleLook, EveryCastleDecorStandsOnItsPointAndClothStirs) {
    struct Case {
        const char* kind;
        bool moves;
    };
    for (const Case c : {Case{"banner", true}, Case{"torch", true}, Case{"shield", false}, Case{"window", false},
                         Case{"statue", false}, Case{"flowerpot", false}}) {
        SCOPED_TRACE(c.kind);
        test::LogCapture log;
        Picture p;
        SceneObject& o = p.t.make("decor");
        o.transform().setPosition({0, -2, 0});
        auto& d = o.addComponent<Decor>();
        d.kind = c.kind;
        d.size = 1.5f;
        p.t.frames(1);
        EXPECT_FALSE(log.contains("field \"kind\"")) << "a known kind";
        const auto before = p.area(-1.5f, 1.5f, -2 + 0.05f, 2.5f);
        EXPECT_TRUE(anyDrawn(before));
        EXPECT_FALSE(anyDrawn(p.area(-1.5f, 1.5f, -2.9f, -2.15f))) << "nothing below its foot";
        p.t.seconds(0.4f);
        EXPECT_EQ(p.area(-1.5f, 1.5f, -2 + 0.05f, 2.5f) != before, c.moves);
    }
}

// A piece far broader and taller than the view is drawn to the view's edges: stones whose first
// corner lies out of view still show their part in it, so only the joints let the sky through.
TEST(SkyCastleLook, AStoneWallLargerThanTheViewFillsItToTheEdges) {
    auto skyShare = [](const std::vector<Color>& seen) {
        int sky = 0;
        for (Color c : seen)
            sky += c == kSky;
        return static_cast<float>(sky) / static_cast<float>(seen.size());
    };
    for (const char* kind : {"stone", "tower"}) {
        SCOPED_TRACE(kind);
        Picture p;
        SceneObject& o = p.t.make("wall");
        o.transform().setPosition({8, -14, 0});
        o.addComponent<GroundPiece>().size = {40, 40};
        auto& m = o.addComponent<CastleMasonry>();
        m.kind = kind;
        m.seed = 7;
        p.t.frames(1);
        // The view spans x -8.9..8.9 and y -5..5; the piece's top-left corner is at (-12, 6).
        EXPECT_LT(skyShare(p.area(-8.8f, 8.8f, -4.9f, 4.9f)), 0.2f);
        EXPECT_LT(skyShare(p.area(-8.8f, 8.8f, -4.9f, -4.2f)), 0.2f) << "along the bottom edge";
        EXPECT_LT(skyShare(p.area(-8.8f, -8.0f, -4.9f, 4.9f)), 0.2f) << "along the left edge";
    }
}

} // namespace bq
