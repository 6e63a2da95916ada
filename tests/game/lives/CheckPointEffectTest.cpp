// The checkpoint's pass effect from its prefab: it shows at the pass and is gone a moment later.
#include <gtest/gtest.h>

#include <vector>

#include "game/lives/CheckPoint.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/render/ParticleBurst.hpp"
#include "platform/render/Renderer.hpp"
#include "tests/game/lives/LivesRig.hpp"

namespace bq {
namespace {

/// What of the checkpoint's pass effect is drawn now: its live renderers, a finished burst not counted.
int effectPiecesDrawn(const SceneObject& effect) {
    if (!effect.activeInHierarchy()) return 0;
    std::vector<Renderer*> renderers;
    effect.getComponentsInChildren<Renderer>(renderers);
    int drawn = 0;
    for (const Renderer* r : renderers) {
        if (!r->isActiveAndEnabled()) continue;
        const auto* burst = dynamic_cast<const ParticleBurst*>(r);
        if (!burst || burst->isPlaying()) ++drawn;
    }
    return drawn;
}

TEST(CheckPointEffect, ThePassEffectPlaysOnceAndEnds) {
    test::TestEngine t({"PhysicsSystem"});
    test::resetLevelFlags();
    Prefab checkpoint{"prefabs/Checkpoint.json", SceneFile::prefab("prefabs/Checkpoint.json")};
    ASSERT_TRUE(checkpoint);
    SceneObject* o = checkpoint.instantiate(Vec3{0, 0, 0});
    ASSERT_NE(o, nullptr);
    t.frames(1);
    const SceneObject* effect = o->getComponent<CheckPoint>()->particle.get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effectPiecesDrawn(*effect), 0) << "nothing shows before the pass";
    test::makeBall(t, {0, 0.5f}, 0);
    t.frames(2);
    EXPECT_GT(effectPiecesDrawn(*effect), 0) << "the pass shows its effect";
    t.seconds(2.0f);
    EXPECT_EQ(effectPiecesDrawn(*effect), 0) << "and it has ended";
}

} // namespace
} // namespace bq
