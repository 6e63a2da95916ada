/*
 * Drops a platform under the ball and later puts it back. A landing schedules `FallDown`, which
 * hands the body to gravity and schedules `ResetPositionOnPlayerDead`; that hides the sprite,
 * restores body and box at the start position, and fades the sprite in.
 */
#include "game/level/FallDownPlatform.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/Tween.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

BQ_COMPONENT(FallDownPlatform) {
    type.field("delayTime", &FallDownPlatform::delayTime)
        .field("appearTime", &FallDownPlatform::appearTime)
        .field("rigidbody2D", &FallDownPlatform::rigidbody2D)
        .field("fallDownSpeed", &FallDownPlatform::fallDownSpeed)
        .method("FallDown", &FallDownPlatform::FallDown)
        .method("ResetPositionOnPlayerDead", &FallDownPlatform::ResetPositionOnPlayerDead);
}

// The world position the reset returns to, so the platform must already be in place when this
// runs.
void FallDownPlatform::start() { startPos = transform().position(); }

void FallDownPlatform::onCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject().compareTag("ball")) return;
    if (collision.contactCount() == 0) return; // touched and parted within one step: no point to judge
    // With the platform at y 3, a contact at 3.3 starts the fall and one at 3.1, on its side, does
    // not.
    if (collision.point().y > transform().position().y + kFromAbove) invoke("FallDown", delayTime);
}

void FallDownPlatform::FallDown() {
    Rigidbody2D* rb = rigidbody2D.get();
    if (!rb) {
        Log::error("FallDownPlatform on \"", gameObject().name(), "\": field \"rigidbody2D\" is not set");
        return;
    }
    // Gravity moves only a dynamic body, so the type changes along with the scale.
    rb->setBodyType(RigidbodyType2D::Dynamic);
    rb->setGravityScale(fallDownSpeed);
    auto* box = gameObject().getComponent<BoxCollider2D>();
    if (!box) {
        Log::error("FallDownPlatform on \"", gameObject().name(), "\": FallDown needs a BoxCollider2D on its object");
        return;
    }
    // With its box off the platform falls through what lies below and takes no further landings.
    box->setEnabled(false);
    isFalling = true;
    invoke("ResetPositionOnPlayerDead", appearTime);
}

void FallDownPlatform::ResetPositionOnPlayerDead() {
    // A platform that has not fallen yet has nothing to restore.
    if (!isFalling) return;
    auto* sprite = gameObject().getComponent<SpriteRenderer>();
    if (!sprite) {
        Log::error("FallDownPlatform on \"", gameObject().name(),
                   "\": ResetPositionOnPlayerDead needs a SpriteRenderer");
        return;
    }
    Handle<FallDownPlatform> self(this);
    // The zero-length fade hides the sprite first, so the jump back is not seen. The parts are
    // fetched again on completion because the object may have gone.
    Tweens::fade(*sprite, 0, 0).onComplete([self] {
        FallDownPlatform* p = self.get();
        if (!p) return;
        auto* box = p->gameObject().getComponent<BoxCollider2D>();
        Rigidbody2D* rb = p->rigidbody2D.get();
        auto* sprite = p->gameObject().getComponent<SpriteRenderer>();
        // All three are checked before any is changed, so a reset is never left half done.
        if (!box || !rb || !sprite) {
            Log::error("FallDownPlatform on \"", p->gameObject().name(),
                       "\": the reset needs its BoxCollider2D, \"rigidbody2D\" and SpriteRenderer");
            return;
        }
        box->setEnabled(true);
        rb->setBodyType(RigidbodyType2D::Kinematic);
        // Placing the object places the body before the next step.
        rb->setVelocity({0, 0});
        p->transform().setPosition(p->startPos);
        rb->setGravityScale(0);
        // The box is already on, so the platform can be landed on while it is still fading in.
        Tweens::fade(*sprite, 1, 1);
    });
}

} // namespace bq
