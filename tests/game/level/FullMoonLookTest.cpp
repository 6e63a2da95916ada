// The full moon's night over a level: a stage-3 map gets the night recipe and its drawn layers, a
// forest map does not; moonlight rims the pieces' tops and the hazards, and the stars twinkle.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "game/level/Decor.hpp"
#include "game/level/FullMoonLook.hpp"
#include "game/level/GroundPainter.hpp"
#include "game/level/HazardRims.hpp"
#include "game/level/MoonlitEdges.hpp"
#include "game/level/NightDecor.hpp"
#include "game/level/NightSky.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// The course lives in the test data, while the forest below is a real level from the source
// assets, so an edit to level01 can change what the forest half of the first test sees.
const std::filesystem::path kCourse = std::filesystem::path(BONQUIL_TEST_DATA) / "levels/full_moon_course.tmj";
const std::filesystem::path kForest = std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "levels/level01.tmj";

int brightness(Color c) { return c.r + c.g + c.b; }

// One loaded map with the means to measure what a single renderer adds to the picture. The log
// capture is declared before the engine so that it is already listening while the engine starts
// and loads, and is destroyed after it. Points handed to the light functions are world positions
// and must lie inside the 640 by 360 view.
struct Night {
    test::LogCapture log;
    test::TestEngine t{{"PhysicsSystem", "AnimSystem", "UiSystem", "RenderSystem"}, [] {
                           EngineConfig c;
                           c.width = 640;
                           c.height = 360;
                           return c;
                       }()};
    // Loads the map at once, waits out the transition, then disables every component on the
    // camera's object except the Camera itself. Without that last step a follower could move the
    // view away from the position a test has just set.
    explicit Night(const std::filesystem::path& map) {
        t.engine().loadSceneNow(map);
        t.seconds(2); // the covering transition has lifted
        // The camera holds still where a test puts it: its followers are switched off.
        for (const auto& c : Camera::main()->gameObject().components())
            if (!dynamic_cast<Camera*>(c.get())) c->setEnabled(false);
    }
    // Walks the children of "Level" and compares names instead of asking the engine for
    // "FullMoon", because the forest test needs the object even when it is switched off. Null
    // means that the level or the child is missing.
    SceneObject* fullMoon() {
        SceneObject* level = t.engine().find("Level");
        if (!level) return nullptr;
        for (SceneObject* c : level->children())
            if (c->name() == "FullMoon") return c;
        return nullptr;
    }
    // The result is dereferenced unchecked, so call this only for a component that the loaded map
    // is sure to hold.
    template <class T> T& layer() { return *t.engine().findObjectOfType<T>(true); }
    /// The summed brightness at world points, the camera looking at `centre`.
    long light(const std::vector<Vec2>& points) {
        const Camera& cam = *Camera::main();
        // The picture must be drawn again before the pixels are read, since the caller may have
        // just switched a renderer on or off.
        t.engine().system<RenderSystem>()->drawNow();
        long sum = 0;
        for (Vec2 p : points) {
            const Vec2 s = cam.worldToScreenPoint(p);
            sum += brightness(t.engine().system<RenderSystem>()->pixel(static_cast<int>(s.x), static_cast<int>(s.y)));
        }
        return sum;
    }
    /// The light at the points with the renderer on, then off.
    std::pair<long, long> withAndWithout(Renderer& r, Vec2 centre, const std::vector<Vec2>& points) {
        // The camera stays at z -10 and only its x and y follow the centre; the frame that follows
        // lets the scene take up the new view before anything is measured.
        Camera::main()->transform().setPosition({centre.x, centre.y, -10});
        t.frames(1);
        // No frame runs between the two measurements, so animation stands still and the difference
        // comes from this renderer alone. It is enabled again before returning, which lets one
        // test measure the same layer twice.
        const long with = light(points);
        r.setEnabled(false);
        const long without = light(points);
        r.setEnabled(true);
        return {with, without};
    }
};

TEST(FullMoonLook, AStageThreeMapIsDressedForTheNightAndAForestMapIsNot) {
    {
        // The inner scope destroys the course's engine before the forest's is built, so static
        // lookups such as Camera::main() deal with one scene at a time.
        Night n(kCourse);
        ASSERT_NE(n.fullMoon(), nullptr);
        EXPECT_TRUE(n.fullMoon()->activeSelf());
        EXPECT_EQ(n.log.count(LogLevel::Error), 0) << "every ground, wall and decor kind of the course is known";
        const FullMoonLook& look = n.layer<FullMoonLook>();
        const auto painters = n.t.engine().findObjectsOfType<GroundPainter>();
        // A floor on the count keeps the loop below from passing merely because no painter was
        // found.
        ASSERT_GE(painters.size(), 5u);
        for (const GroundPainter* p : painters) {
            EXPECT_EQ(p->tuft, look.tuft);
            EXPECT_TRUE(p->strata == look.earthStrata || p->strata == look.rockStrata);
        }
        int nightKinds = 0;
        for (const Decor* d : n.t.engine().findObjectsOfType<Decor>()) {
            EXPECT_EQ(d->leaf, look.leaf);
            // Kinds that NightDecor does not know are allowed here; they are just not counted
            // towards the six.
            nightKinds += NightDecor::knows(d->kind) ? 1 : 0;
        }
        EXPECT_GE(nightKinds, 6);
    }
    Night forest(kForest);
    ASSERT_NE(forest.fullMoon(), nullptr);
    // Asks about the whole chain of parents, so the check holds whether the object itself or
    // something above it is switched off.
    EXPECT_FALSE(forest.fullMoon()->activeInHierarchy());
    for (const GroundPainter* p : forest.t.engine().findObjectsOfType<GroundPainter>())
        EXPECT_EQ(p->tuft, (Color{0x9a, 0xea, 0x66, 255})) << "the forest's own grass";
}

// The first ground piece's grass tops out at y 4.08 over x 0 to 9; the saw turns at (16.25,
// 10.625) with teeth reaching 0.88; the spikes' middle one rises from (24.67, 4) to (25, 4.6).
TEST(FullMoonLook, MoonlightRimsThePiecesTopsAndTheHazardsStayReadable) {
    Night n(kCourse);
    std::vector<Vec2> edge;
    // Steps of 0.25 are exact in floating point, so this gives 29 points including x = 8. They lie
    // 0.04 below the grass top at 4.08, and the rim must add more than 29 * 30 = 870 in total, an
    // average of 30 out of a possible 765 per point.
    for (float x = 1; x <= 8; x += 0.25f)
        edge.push_back({x, 4.04f});
    const auto [rimmed, bare] = n.withAndWithout(n.layer<MoonlitEdges>(), {4.5f, 4}, edge);
    EXPECT_GT(rimmed, bare + static_cast<long>(edge.size()) * 30) << "a pale rim along the top edge";

    std::vector<Vec2> ring;
    // Twenty-four points, 15 degrees apart, on a circle of radius 0.94, which is 0.06 beyond the
    // teeth. For example, i = 0 gives (17.19, 10.625) and i = 6 gives about (16.25, 11.565).
    for (int i = 0; i < 24; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 24;
        ring.push_back({16.25f + 0.94f * std::cos(a), 10.625f + 0.94f * std::sin(a)});
    }
    const auto [sawLit, sawDark] = n.withAndWithout(n.layer<HazardRims>(), {16.25f, 10.6f}, ring);
    EXPECT_GT(sawLit, sawDark + static_cast<long>(ring.size()) * 60) << "a ring of light outside the teeth";

    std::vector<Vec2> slope;
    // Walks up the left slope of the middle spike, leaving out its foot and its tip; t = 0.5 gives
    // (24.835, 4.3). Rounding decides whether 0.9 itself is reached, which is why the limit below
    // scales with the number of points.
    for (float t = 0.3f; t <= 0.9f; t += 0.1f)
        slope.push_back({24.67f + 0.33f * t, 4.0f + 0.6f * t});
    const auto [spikesLit, spikesDark] = n.withAndWithout(n.layer<HazardRims>(), {25, 4.5f}, slope);
    EXPECT_GT(spikesLit, spikesDark + static_cast<long>(slope.size()) * 60) << "a bright line on each slope";
}

TEST(FullMoonLook, TheNightSkyHasStarsThatTwinkle) {
    Night n(kCourse);
    NightSky& sky = n.layer<NightSky>();
    Camera::main()->transform().setPosition({12, 6, -10});
    n.t.frames(1);
    // The pixels of the upper part of the view that the sky's layer brightens.
    auto stars = [&] {
        // Samples every second pixel of rows 4 to 178, row by row, giving 88 * 320 = 28160 values.
        // The order is fixed, so the same index means the same spot in each picture.
        auto picture = [&] {
            n.t.engine().system<RenderSystem>()->drawNow();
            std::vector<int> out;
            for (int y = 4; y < 180; y += 2)
                for (int x = 0; x < 640; x += 2)
                    out.push_back(brightness(n.t.engine().system<RenderSystem>()->pixel(x, y)));
            return out;
        };
        // Both pictures are taken without a frame between them, so moon, clouds or scenery outside
        // this layer cancel out and only what the sky adds remains.
        const std::vector<int> with = picture();
        sky.setEnabled(false);
        const std::vector<int> without = picture();
        sky.setEnabled(true);
        std::vector<std::size_t> lit;
        // A sample counts as lit when the layer adds more than 120 to its summed channels. What is
        // kept is the index, so the returned list tells where the light is, not how strong it is.
        for (std::size_t i = 0; i < with.size(); ++i)
            if (with[i] > without[i] + 120) lit.push_back(i);
        return lit;
    };
    const auto first = stars();
    EXPECT_GE(first.size(), 8u) << "stars over the dark sky";
    n.t.seconds(0.7f);
    // A view that had drifted would change the list of lit samples by itself and make the next
    // check pass without any twinkling.
    ASSERT_EQ(Camera::main()->transform().position().x, 12) << "the same view";
    EXPECT_NE(stars(), first) << "a moment later some have dimmed and others brightened";
}

} // namespace
} // namespace bq
