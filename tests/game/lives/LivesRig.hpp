#pragma once
#include "game/ball/Ball.hpp"
#include "game/camera/FollowCamera.hpp"
#include "game/level/EndLevel.hpp"
#include "game/level/GatePoints.hpp"
#include "game/lives/HeartsManager.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "tests/game/level/LevelTestSupport.hpp"

namespace bq::test {

/// Makes `gate` the level's gate at (10, 0) as the level template has it: tagged, its doorway a
/// 1.4 x 2.2 trigger.
inline EndLevel& makeGate(SceneObject& gate) {
    gate.setTag("Gate");
    gate.transform().setPosition({10, 0, 0});
    auto& box = gate.addComponent<BoxCollider2D>();
    box.setSize({1.4f, 2.2f});
    box.setIsTrigger(true);
    return gate.addComponent<EndLevel>();
}

/// The shared static flags a level leaves behind, as a fresh run starts them.
inline void resetLevelFlags() {
    HeartsManager::justDead = false;
    HeartsManager::stopGame = false;
    HeartsManager::respawn = {};
    HeartsManager::OnDie.clear();
    Ball::canMove = true;
    FollowCamera::following = true;
    GatePoints::pointsCollected = 0;
}

/// A ball, "Main Camera" with the hearts manager, five heart icons, the lives text and the two
/// panels, in a level scene (build index 2, level 1).
struct LivesRig {
    TestEngine t{{"PhysicsSystem"}};
    SceneObject& ball;
    SceneObject& camera;
    SceneObject& container;
    SceneObject& retryPanel;
    SceneObject& losePanel;
    Text& lives;
    HeartsManager* manager = nullptr;

    explicit LivesRig(Vec2 at = {3, 4})
        : ball(makeBall(t, at, 0)), camera(t.make("Main Camera")), container(t.make("HeartsContainer")),
          retryPanel(t.make("ContinuePanel")), losePanel(t.make("LosePanel")),
          lives(t.make("Lives").addComponent<Text>()) {
        resetLevelFlags();
        t.scene().setBuildIndex(2);
        for (int i = 0; i < 5; ++i)
            t.make("Heart" + std::to_string(i), &container).addComponent<Image>();
        retryPanel.setActive(false);
        losePanel.setActive(false);
        manager = &camera.addComponent<HeartsManager>();
        manager->ballObject = Handle<SceneObject>(ball);
        manager->retryUI = Handle<SceneObject>(retryPanel);
        manager->loseUI = Handle<SceneObject>(losePanel);
        t.frames(1);
    }

    HeartsManager& gm() { return *manager; }
    [[nodiscard]] bool heartShown(int i) const { return container.child(i)->getComponent<Image>()->enabled(); }
    [[nodiscard]] float heartAlpha(int i) const { return container.child(i)->getComponent<Image>()->alpha(); }
    /// A lethal touch, then the time the burst needs to play out.
    void burst(float wait = 2.1f) {
        gm().takeDamage(5, true);
        t.seconds(wait);
    }
};

} // namespace bq::test
