/*
 * Turns a press, drag and release into a launch velocity. The press stores the start point and
 * sets `aiming_`; from then on `update` redraws the line from start to pointer each frame while
 * the button is held, and does the throw in the first frame that finds it up. A report section
 * records where each such body is and how fast it moves.
 */
#include "platform/sandbox/DragToThrow.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/LineRenderer.hpp"

namespace bq {

namespace {
Vec2 pointerWorld() {
    const Camera* cam = Camera::main();
    return cam ? cam->screenToWorldPoint(Input::mousePosition()) : Vec2{};
}
} // namespace

void DragToThrow::onMouseDown() {
    aiming_ = true;
    start_ = pointerWorld();
}

void DragToThrow::update() {
    auto* line = gameObject().getComponent<LineRenderer>();
    if (!aiming_) return;
    const Vec2 here = pointerWorld();
    if (line) {
        line->setPositionCount(2);
        line->setPosition(0, Vec3(start_));
        line->setPosition(1, Vec3(here));
    }
    if (Input::getMouseButton()) return;

    aiming_ = false;
    // Cleared before the checks below, so the line goes away even when no throw follows.
    if (line) line->setPositionCount(0);
    auto* rb = gameObject().getComponent<Rigidbody2D>();
    if (!rb) {
        Log::error("DragToThrow on \"", gameObject().name(), "\": no Rigidbody2D to throw");
        return;
    }
    if (Vec2::distance(start_, here) < 0.2f) return; // a tap is not a throw
    // Start minus end points against the drag. With the defaults, 3 units of drag give a speed of
    // 12, while 6 units would give 24 and are cut to 20 in the same direction.
    Vec2 v = (start_ - here) * speedPerUnit;
    if (v.length() > maxSpeed) v = v.normalized() * maxSpeed;
    rb->setVelocity(v);
    rb->wakeUp();
}

// Where the thrown bodies ended, so that a replayed drag can be compared with its recording.
BQ_REPORT_SECTION(report) {
    Engine* engine = Engine::tryCurrent();
    if (!engine) return;
    for (DragToThrow* t : engine->findObjectsOfType<DragToThrow>()) {
        const auto* rb = t->gameObject().getComponent<Rigidbody2D>();
        const Vec3 p = t->transform().position();
        const Vec2 v = rb ? rb->velocity() : Vec2{};
        report["thrown"][t->gameObject().name()] = {{"x", p.x}, {"y", p.y}, {"vx", v.x}, {"vy", v.y}};
    }
}

BQ_COMPONENT(DragToThrow) {
    type.field("speedPerUnit", &DragToThrow::speedPerUnit).field("maxSpeed", &DragToThrow::maxSpeed);
}

} // namespace bq
