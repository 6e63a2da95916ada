/*
 * Turns mouse callbacks into a held flag and a world-space pointer position, both public; the
 * position changes only during a drag, and only while a main camera exists.
 */
#include "game/ball/AreaCheck.hpp"

#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"

namespace bq {

BQ_COMPONENT(AreaCheck) {}

void AreaCheck::onMouseDown() { isChecking = true; }

void AreaCheck::onMouseDrag() {
    isChecking = true;
    if (const Camera* cam = Camera::main()) {
        const Vec2 w = cam->screenToWorldPoint(Vec3(Input::mousePosition(), 10)).xy();
        mousePos = {w.x, w.y, 10};
    }
}

void AreaCheck::onMouseUp() { isChecking = false; }

void AreaCheck::onMouseExit() { isChecking = false; }

} // namespace bq
