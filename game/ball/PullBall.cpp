/*
 * Runs a drag-and-release launch from polled pointer input. While the button is held, update
 * measures the drag and poses the arrow and cursor; the first frame without it turns the stored
 * drag into one force, and every such frame hides the aim again. The collision handler sets
 * onGround, which a new aim needs, and decides from the last drag and flight speed whether the
 * ball stops dead. The circle is redrawn from radius before input is read, so it shows the drag of
 * the frame before.
 */
#include "game/ball/PullBall.hpp"

#include <cmath>
#include <numbers>

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/LineRenderer.hpp"

namespace bq {

// The two custom readers guard later divisions: drawCircle divides the full turn by vertexCount,
// and update divides the drag by ScaleArrow.
struct PullBallFields {
    static void describe(TypeBuilder<PullBall>& type) {
        type.field("vertexCount",
                   [](PullBall& k, const nlohmann::json& j, LoadContext& ctx) {
                       fromJson(j, k.vertexCount, ctx);
                       if (k.vertexCount < 1) throw FieldError("must be at least 1: the points of the aiming circle");
                   })
            .field("lineWidth", &PullBall::lineWidth)
            .field("circle", &PullBall::circle)
            .field("Arrow", &PullBall::Arrow)
            .field("ScaleArrow",
                   [](PullBall& k, const nlohmann::json& j, LoadContext& ctx) {
                       fromJson(j, k.ScaleArrow, ctx);
                       if (k.ScaleArrow == 0)
                           throw FieldError("must not be 0: the arrow's scale is the drag divided by it");
                   })
            .field("cursor", &PullBall::cursor)
            .field("tagName", &PullBall::tagName)
            .field("shootingPower", &PullBall::shootingPower)
            .field("onGround", &PullBall::onGround);
    }
};

BQ_COMPONENT(PullBall) {
    type.oldName("Krug2");
    PullBallFields::describe(type);
}

namespace {
// With no main camera the pointer reads as the world origin.
Vec2 pointerWorld() {
    const Camera* cam = Camera::main();
    return cam ? cam->screenToWorldPoint(Vec3(Input::mousePosition(), 10)).xy() : Vec2{};
}
} // namespace

void PullBall::start() {
    for (SceneObject* part : {Arrow.get(), circle.get()}) {
        if (!part) continue;
        // Parenting comes first, so that the zero local position set next means the ball's centre.
        part->setParent(&gameObject(), true);
        part->transform().setLocalPosition({0, 0, 0});
    }
    lineRenderer = Handle<LineRenderer>(gameObject().getComponent<LineRenderer>());
    // drawCircle writes points around (0, 0), so they must be local to the ball to follow it.
    if (LineRenderer* line = lineRenderer.get()) line->useWorldSpace = false;
    rb = Handle<Rigidbody2D>(gameObject().getComponent<Rigidbody2D>());
    if (!rb)
        Log::error("PullBall on \"", gameObject().name(), "\": field \"rb\": no Rigidbody2D; the ball takes no input");
    drawCircle();
}

void PullBall::drawCircle() {
    LineRenderer* line = lineRenderer.get();
    if (!line) return;
    line->setWidth(lineWidth);
    line->setPositionCount(vertexCount);
    // With 40 points the step is 9 degrees and the last point lies at 351; the first is not
    // repeated. A radius of 0 puts them all on the centre.
    const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(vertexCount);
    for (int k = 0; k < vertexCount; ++k) {
        const float theta = static_cast<float>(k) * step;
        line->setPosition(k, {radius * std::cos(theta), radius * std::sin(theta), 0});
    }
}

void PullBall::setArrowScale(Vec3 s) {
    if (SceneObject* arrow = Arrow.get()) arrow->transform().setLocalScale(s);
}

void PullBall::update() {
    Rigidbody2D* body = rb.get();
    if (!body) return;
    // Sampled only off the ground, so after a landing it keeps the last airborne speed, which
    // onCollisionEnter2D compares with its limit.
    if (!onGround) flightSpeed = body->velocity().length();
    drawCircle();

    if (Input::getMouseButton()) {
        // Checked in every held frame: a drag that reaches the ball starts an aim too.
        const Vec2 finger = pointerWorld();
        if (const Collider2D* hit = Physics2D::overlapPoint(finger);
            hit && onGround && hit->gameObject().compareTag("ball"))
            touchOnBall = true;
        // Once set, the flag holds until release, so the finger may leave the ball and keep
        // stretching the aim.
        if (touchOnBall) {
            // A soft landing left the body kinematic, and a kinematic body would not answer the
            // launch force.
            body->setIsKinematic(false);
            aiming = true;
            if (SceneObject* c = cursor.get()) c->setActive(true);
            const float d = Vec2::distance(transform().position().xy(), finger);
            radius = d;
            setArrowScale({d / ScaleArrow / ScaleArrow, d / ScaleArrow, d / ScaleArrow});
            SceneObject* arrow = Arrow.get();
            const Vec2 from = arrow ? arrow->transform().position().xy() : transform().position().xy();
            const Vec2 v = finger - from;
            if (SceneObject* c = cursor.get()) c->transform().setPosition({v.x, v.y, 0});
            shooting = v;
            if (arrow) {
                // The angle runs from straight up to the drag, and the half turn added below
                // points the arrow the opposite way: a finger to the right, v = (2, 0), gives -90
                // + 180 = 90 degrees.
                const float up = std::atan2(-v.x, v.y) * 180.0f / std::numbers::pi_v<float>;
                arrow->transform().setRotation(up + 180.0f);
            }
            onGround = true;
        }
        return;
    }

    touchOnBall = false;
    // Only the first frame after a held aim launches, since aiming is cleared below. A drag of (3,
    // -4) with shootingPower 10 has radius 5 and gives the force (-30, 40).
    if (aiming) {
        body->addForce(shooting.normalized() * (-radius * shootingPower), ForceMode2D::Force);
        onGround = false;
        // Saved before radius is cleared, because the next landing needs it.
        lastLaunchDrag = radius;
    }
    aiming = false;
    radius = 0;
    if (SceneObject* c = cursor.get()) c->setActive(false);
    setArrowScale({0, 0, 0});
}

void PullBall::onCollisionEnter2D(const Collision2D& collision) {
    Log::debug(collision.tag());
    if (collision.tag() == tagName) {
        onGround = true;
        // An aim makes the held body dynamic again, and it meets the ground it rests on anew:
        // that is no landing, and stopping it there would swallow the launch.
        if (!touchOnBall && (lastLaunchDrag < 4 || flightSpeed < 6)) {
            // A landing keeps its motion only after a drag of at least 4 and a flight speed of at
            // least 6: drag 5 at speed 8 rolls on, drag 3 at speed 8 stops. lastLaunchDrag starts
            // at 0, so a landing before the first launch stops too.
            if (Rigidbody2D* body = rb.get()) {
                body->setIsKinematic(true);
                body->setVelocity({0, 0});
            }
        }
        Log::debug("HAHAHAHAH");
    }
    Log::debug("pokusaj");
}

} // namespace bq
