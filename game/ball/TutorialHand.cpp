/*
 * Moves the hand to the finger while the shared `touching` flag is set, and hides the hand and its
 * ring while it is not. The hint shown at start goes away on the first update that sees a touch.
 */
#include "game/ball/TutorialHand.hpp"

#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

BQ_COMPONENT(TutorialHand) {
    type.field("useHand", &TutorialHand::useHand)
        .field("Offset", &TutorialHand::Offset)
        .field("FirstHand", &TutorialHand::FirstHand)
        .field("touchPoint", &TutorialHand::touchPoint);
}

void TutorialHand::start() {
    if (useHand)
        spriteRenderer = Handle<SpriteRenderer>(gameObject().getComponent<SpriteRenderer>());
    else
        gameObject().setActive(false);
    // Even an unused hand shows the hint: a level without one leaves FirstHand unset.
    if (!isClicked)
        if (SceneObject* hint = FirstHand.get()) hint->setActive(true);
}

void TutorialHand::update() {
    SpriteRenderer* sprite = spriteRenderer.get();
    SceneObject* ring = touchPoint.get();
    if (!touching) {
        if (sprite) sprite->setEnabled(false);
        if (ring && ring->activeSelf()) ring->setActive(false);
        return;
    }
    // Without a main camera the hand still appears, at the place it last had.
    if (const Camera* cam = Camera::main()) {
        const Vec2 finger = cam->screenToWorldPoint(Vec3(Input::mousePosition(), 10)).xy();
        transform().setPosition({finger.x + Offset.x, finger.y + Offset.y, 0});
    }
    if (sprite) sprite->setEnabled(true);
    if (ring && !ring->activeSelf()) ring->setActive(true);
    if (SceneObject* hint = FirstHand.get()) hint->setActive(false);
    // Stays true from here on, so a later `start()` would not bring the hint back.
    isClicked = true;
}

} // namespace bq
