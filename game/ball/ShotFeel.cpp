/*
 * Turns the ball's motion and the arrow's scale into visual effects. fixedUpdate stores the
 * velocity that onCollisionEnter2D uses to judge an impact; a strong one plays dust, and a hard
 * one also fills shakeLeft_, which update spends as a fading camera offset. lateUpdate styles the
 * arrow from its current scale and rebuilds the flight trail. The reduced-motion setting turns off
 * shake and trail but leaves dust and arrow styling on.
 */
#include "game/ball/ShotFeel.hpp"

#include <algorithm>
#include <cmath>

#include "game/ball/Ball.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/common/SceneObjectExtensions.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Prefs.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/ParticleBurst.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

BQ_COMPONENT(ShotFeel) {
    type.field("dust", &ShotFeel::dust)
        .field("trail", &ShotFeel::trail)
        .field("dustSpeed", &ShotFeel::dustSpeed)
        .field("hardSpeed", &ShotFeel::hardSpeed)
        .field("shakePixels", &ShotFeel::shakePixels)
        .field("shakeTime", &ShotFeel::shakeTime)
        .field("trailPoints", &ShotFeel::trailPoints)
        .field("trailSpacing", &ShotFeel::trailSpacing)
        .field("calm", &ShotFeel::calm)
        .field("tense", &ShotFeel::tense)
        .field("minShaftWidth", &ShotFeel::minShaftWidth)
        .field("headWidth", &ShotFeel::headWidth);
}

// Read from the preferences on each call, so a change takes effect at once, even in the middle of
// a shake or flight. An unset key counts as off.
bool ShotFeel::reduceMotion() const { return Engine::current().prefs().getInt(PrefsKeys::ReduceMotion, 0) != 0; }

void ShotFeel::start() {
    // The lower bound of 1 matters because a negative count cast to size_t would ask for an
    // enormous reserve.
    drops_.reserve(static_cast<std::size_t>(std::max(trailPoints, 1)));
    ballController_ = Handle<Ball>(gameObject().getComponent<Ball>());
    if (!ballController_)
        Log::error("ShotFeel on \"", gameObject().name(), "\": no Ball beside it; the arrow keeps its colour");
    if (Ball* k = ballController_.get(); k && k->Arrow) {
        // The shaft and head are found by child name. If a name does not match, the handle stays
        // empty without a log, and tintArrow skips that part.
        if (SceneObject* arrowHolder = SceneObjectExtensions::GetChild(*k->Arrow, "Strijela")) {
            if (SceneObject* s = SceneObjectExtensions::GetChild(*arrowHolder, "Shaft"))
                shaft_ = Handle<SpriteRenderer>(s->getComponent<SpriteRenderer>());
            if (SceneObject* h = SceneObjectExtensions::GetChild(*arrowHolder, "Head"))
                head_ = Handle<SpriteRenderer>(h->getComponent<SpriteRenderer>());
        }
    }
    if (!dust || !dust->getComponent<ParticleBurst>())
        Log::error("ShotFeel on \"", gameObject().name(),
                   "\": field \"dust\" has no ParticleBurst; landings raise no dust");
    if (!trail || !trail->getComponent<LineRenderer>())
        Log::error("ShotFeel on \"", gameObject().name(),
                   "\": field \"trail\" has no LineRenderer; flights leave no trail");
}

void ShotFeel::fixedUpdate() {
    // The speed before the step that lands, since the contact itself has already stopped the ball.
    if (const auto* rb = gameObject().getComponent<Rigidbody2D>()) lastVelocity_ = rb->velocity();
}

void ShotFeel::onCollisionEnter2D(const Collision2D& collision) {
    if (collision.collider().isTrigger()) return;
    // Takes the larger of the ball's own downward speed before contact and the downward part of
    // the relative velocity.
    const float fall = std::max(-lastVelocity_.y, -collision.relativeVelocity().y);
    if (fall < dustSpeed) return;
    // Strength runs from 0 at dustSpeed to 1 at one and a half times hardSpeed. With 4 and 10 the
    // range is 4 to 15, so a fall of 9.5 gives 0.5: 14 particles, speedMax 2.7, startSize 0.25.
    // The 0.1 floor prevents a division by zero when the two limits meet.
    const float strength = std::clamp((fall - dustSpeed) / std::max(hardSpeed * 1.5f - dustSpeed, 0.1f), 0.0f, 1.0f);
    if (SceneObject* d = dust.get()) {
        if (auto* burst = d->getComponent<ParticleBurst>()) {
            const Vec2 at = collision.contactCount() > 0 ? collision.point() : transform().position().xy();
            // The dust object keeps its own z, so its depth in the scene does not change.
            d->transform().setPosition({at.x, at.y + 0.05f, d->transform().position().z});
            burst->count = 6 + static_cast<int>(strength * 16);
            burst->speedMax = 1.2f + strength * 3.0f;
            burst->startSize = 0.14f + strength * 0.22f;
            burst->play();
        }
    }
    // A new hard landing restarts the shake at full length; it does not add to what is left.
    if (fall >= hardSpeed && !reduceMotion()) shakeLeft_ = shakeTime;
}

void ShotFeel::update() {
    Camera* cam = Camera::main();
    if (shakeLeft_ > 0 && !reduceMotion()) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - Time::deltaTime());
        shakeClock_ += Time::deltaTime();
        // The swing fades linearly: with shakePixels 6 and shakeTime 0.2, 0.1 seconds left give 3.
        // The different rates of sine and cosine below keep the path from being a plain circle.
        const float amount = shakePixels * (shakeTime > 0 ? shakeLeft_ / shakeTime : 0);
        offset_ = {amount * std::sin(shakeClock_ * 91.0f), amount * std::cos(shakeClock_ * 67.0f)};
    } else {
        shakeLeft_ = 0;
        offset_ = {0, 0};
    }
    // Written on every frame, zero included, so the view returns to rest when a shake ends. Only
    // the draw offset changes, not the camera's position.
    if (cam) cam->drawOffset = offset_;
}

void ShotFeel::lateUpdate() {
    tintArrow();
    followTrail();
}

void ShotFeel::tintArrow() {
    const Ball* k = ballController_.get();
    if (!k || !k->Arrow) return;
    // A max of zero or less cannot divide the pull, so the ball's fixed aim limit stands in.
    const float reach = k->max > 0 ? k->max : Ball::kMaxAim;
    // The pull is recovered from the arrow's scale: scale 2.5 with ScaleArrow 1 and a reach of 5
    // gives 0.5.
    const float pull = std::clamp(k->Arrow->transform().localScale().x * k->ScaleArrow / reach, 0.0f, 1.0f);
    // Calm for most of the pull, tense in its last third.
    const Color c = Color::lerp(calm, tense, std::clamp((pull - 0.55f) / 0.45f, 0.0f, 1.0f));
    const float scale = k->Arrow->transform().localScale().x;
    if (SpriteRenderer* s = shaft_.get()) {
        s->sprite.gradientColor = c;
        // A short pull still shows a shaft a finger could follow, not a hairline.
        const float width = s->sprite.shape.size.x * scale;
        // Only widens: a shaft 0.1 wide with minShaftWidth 0.15 gets the factor 1.5. The 1e-4 test
        // avoids dividing by zero while the arrow is scaled to nothing.
        const float sx = width > 1e-4f ? std::max(1.0f, minShaftWidth / width) : 1.0f;
        s->gameObject().transform().setLocalScale({sx, 1, 1});
    }
    if (SpriteRenderer* h = head_.get()) {
        h->sprite.outlineColor = c;
        h->sprite.fill = Color::lerp({255, 255, 255, 255}, c, pull * 0.6f);
        // The head's own size tells the power: from headWidth.x at no pull to headWidth.y at the longest,
        // in world units, its base kept on the shaft's tip.
        const float want = headWidth.x + (headWidth.y - headWidth.x) * pull;
        // Dividing by the width the arrow's scale already gives cancels that scale: wanting 0.7
        // where the base is 1.25 gives hs 0.56.
        const float base = h->sprite.shape.size.x * scale;
        const float hs = base > 1e-4f ? want / base : 1.0f;
        Transform& ht = h->gameObject().transform();
        ht.setLocalScale({hs, hs, 1});
        if (const SpriteRenderer* s = shaft_.get()) {
            const Transform& st = s->gameObject().transform();
            // The shaft's local y scale stays 1, so half its shape height reaches from its centre
            // to its tip.
            const float tip = st.localPosition().y + s->sprite.shape.size.y * 0.5f;
            ht.setLocalPosition(
                {ht.localPosition().x, tip + h->sprite.shape.size.y * 0.5f * hs * 0.8f, ht.localPosition().z});
        }
    }
}

void ShotFeel::followTrail() {
    SceneObject* t = trail.get();
    auto* line = t ? t->getComponent<LineRenderer>() : nullptr;
    if (!line) return;
    const auto* rb = gameObject().getComponent<Rigidbody2D>();
    // The squared length is compared, so 4 means a speed above 2 units per second.
    const bool flying = rb && rb->velocity().sqrLength() > 4.0f && !Ball::restingUnaimed;
    if (!flying || reduceMotion() || trailPoints < 2) {
        // Dropping the old points keeps the next flight's trail from joining on to this one.
        drops_.clear();
        line->setPositionCount(0);
        return;
    }
    // The head is the ball; behind it the points it passed, one a spacing apart, newest first.
    const Vec3 here = transform().position();
    line->setPositionCount(1 + static_cast<int>(drops_.size()));
    line->setPosition(0, here);
    for (std::size_t i = 0; i < drops_.size(); ++i)
        line->setPosition(static_cast<int>(i) + 1, drops_[i]);
    // At most one point is added a frame, however far the ball moved, and it is first drawn on the
    // next frame.
    if (drops_.empty() || (here.xy() - drops_.front().xy()).length() >= trailSpacing) {
        // With trailPoints 12, 11 stored points and the ball make 12. The early return for fewer
        // than 2 means the list is never empty when the oldest is removed here.
        if (static_cast<int>(drops_.size()) >= trailPoints - 1) drops_.pop_back();
        drops_.insert(drops_.begin(), here);
    }
}

} // namespace bq
