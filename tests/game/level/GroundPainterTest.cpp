// Ground pieces and scenery drawn from their recipes, read back from the picture.
#include <gtest/gtest.h>

#include <vector>

#include "game/level/Decor.hpp"
#include "game/level/GroundPainter.hpp"
#include "game/level/GroundPiece.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "support/SmallPicture.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

constexpr Color kSky = test::kPictureSky;

// Reads a horizontal line of the picture in world units, one sample every 0.05. Each call draws
// afresh, so it shows the scene as it stands at that moment.
struct Picture : test::SmallPicture {
    std::vector<Color> row(float y, float from, float to) {
        draw();
        std::vector<Color> out;
        for (float x = from; x <= to; x += 0.05f)
            out.push_back(at(Vec2{x, y}));
        return out;
    }
};

int brightness(Color c) { return c.r + c.g + c.b; }

// Builds a ground piece by hand, centred on `at`, with the sprite and the GroundPiece given the
// same size. The painter's fields are filled in before start() is called directly, so that it
// starts from this recipe; set anything further before that call too.
SceneObject& piece(test::TestEngine& t, Vec2 at, Vec2 size, int seed) {
    SceneObject& o = t.make("ground");
    o.transform().setPosition(Vec3(at));
    auto& earth = o.addComponent<SpriteRenderer>();
    earth.sprite.shape.size = size;
    earth.sprite.fill = {140, 90, 50, 255};
    o.addComponent<GroundPiece>().size = size;
    auto& painter = o.addComponent<GroundPainter>();
    painter.strata = {{141, 92, 54, 255}}; // one colour, so only depth shades it
    painter.pebbles = {{180, 160, 140, 255}};
    painter.pebbleDensity = 1.5f;
    painter.seed = seed;
    painter.start();
    return o;
}

// Three runs, each in a new engine, with seeds 5, 5 and 99. The samples of four heights are joined
// into one list per run, so equal lists mean equal colours at every probed point.
TEST(GroundPainter, AFixedSeedGivesTheSamePictureAndDepthShadesDarker) {
    std::vector<Color> first, again, other;
    for (int run = 0; run < 3; ++run) {
        Picture p;
        piece(p.t, {0, 0}, {14, 8}, run == 2 ? 99 : 5);
        std::vector<Color> rows;
        for (float y : {2.5f, 0.5f, -1.5f, -3.2f})
            for (Color c : p.row(y, -6, 6))
                rows.push_back(c);
        (run == 0 ? first : run == 1 ? again : other) = rows;
        // Shading is measured on the first run only. Both rows span the same x range and so have
        // equally many samples, which lets their plain sums stand in for averages: the deep row
        // must stay under 85% of the upper one.
        if (run == 0) {
            const auto top = p.row(2.4f, -6, 6), deep = p.row(-3.5f, -6, 6);
            long sumTop = 0, sumDeep = 0;
            for (Color c : top)
                sumTop += brightness(c);
            for (Color c : deep)
                sumDeep += brightness(c);
            EXPECT_LT(sumDeep, sumTop * 0.85) << "the depth below the top shades darker";
        }
    }
    EXPECT_EQ(first, again) << "the same seed, the same pebbles and strata on every run";
    EXPECT_NE(first, other) << "another seed lays them out anew";
}

// A piece 6 wide centred on x = 0 ends at -3 and 3. The probes start 0.2 beyond each edge, which
// leaves room for a softened border.
TEST(GroundPainter, ItDrawsOnlyInsideItsPieceAndAddsNoCollider) {
    Picture p;
    SceneObject& g = piece(p.t, {0, -2}, {6, 4}, 3);
    for (Color c : p.row(-2, -5, -3.2f))
        EXPECT_EQ(c, kSky) << "left of the piece";
    for (Color c : p.row(-2, 3.2f, 5))
        EXPECT_EQ(c, kSky) << "right of the piece";
    EXPECT_EQ(g.getComponent<Collider2D>(), nullptr);
}

// One kind of decor and a height at which it is sure to cover some of the sky.
struct KindCase {
    const char* kind;
    float probeY; // world units above the foot where the piece is drawn
};

TEST(Decor, EveryKindStandsOnItsPointAndNoneHasACollider) {
    {
        Picture p;
        // The prefab is read as data, so a collider added there is caught without building the
        // object.
        const auto prefab = SceneFile::prefab("prefabs/Decor.json");
        ASSERT_TRUE(prefab);
        for (const auto& c : (*prefab)["components"])
            EXPECT_EQ(c["type"].get<std::string>().find("Collider"), std::string::npos) << "decor never touches play";
    }
    for (const KindCase k : {KindCase{"bush", 0.2f}, KindCase{"flower", 0.45f}, KindCase{"mushroom", 0.3f},
                             KindCase{"rock", 0.15f}, KindCase{"tree", 1.0f}, KindCase{"sign", 0.7f}}) {
        // Each kind gets a picture of its own, so nothing drawn for the previous one can satisfy
        // this probe.
        SCOPED_TRACE(k.kind);
        Picture p;
        SceneObject& o = p.t.make("decor");
        o.transform().setPosition({1, -1, 0});
        auto& d = o.addComponent<Decor>();
        d.kind = k.kind;
        d.start();
        // The foot stands at (1, -1), so the tree is probed at y = -1 + 1.0 = 0 and the flower at
        // -0.55. The row reaches 0.4 to each side and a single sample that is not sky is enough,
        // since a stem or post may be thin.
        const auto at = p.row(-1 + k.probeY, 0.6f, 1.4f);
        bool drawn = false;
        for (Color c : at)
            drawn = drawn || !(c == kSky);
        EXPECT_TRUE(drawn);
        // Probes 0.3 below the foot, across one unit to each side.
        for (Color c : p.row(-1.3f, 0, 2))
            EXPECT_EQ(c, kSky) << "nothing below its foot";
    }
}

TEST(Decor, AnUnknownKindIsNamedInTheLog) {
    // Must exist before start() runs, because that is when the unknown kind is reported.
    test::LogCapture log;
    Picture p;
    SceneObject& o = p.t.make("Odd thing");
    auto& d = o.addComponent<Decor>();
    d.kind = "gargoyle";
    d.start();
    EXPECT_TRUE(log.contains("Decor on \"Odd thing\": field \"kind\" is \"gargoyle\""));
    p.row(0, -1, 1); // draws nothing and does not stop
}

} // namespace
} // namespace bq
