/*
 * Turns the effector by 180 degrees on a press and back to 0 on the release. start looks the
 * effector up once on the same object, and update touches it only in frames with a press or a
 * release, so a missing one is not logged on every frame.
 */
#include "game/level/VerticalPlatform.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/PlatformEffector2D.hpp"

namespace bq {

BQ_COMPONENT(VerticalPlatform) { type.field("waittime", &VerticalPlatform::waittime); }

void VerticalPlatform::start() {
    effector = Handle<PlatformEffector2D>(gameObject().getComponent<PlatformEffector2D>());
}

void VerticalPlatform::update() {
    const bool down = Input::getMouseButtonDown(0), up = Input::getMouseButtonUp(0);
    if (!down && !up) return;
    PlatformEffector2D* e = effector.get();
    if (!e) {
        Log::error("VerticalPlatform on \"", gameObject().name(),
                   "\": field \"effector\" is empty (no PlatformEffector2D)");
        return;
    }
    if (down) {
        if (waittime <= 0) {
            e->setRotationalOffset(180);
            waittime = 0.5f;
        } else {
            waittime -= Time::deltaTime();
        }
    }
    // Runs after the press step, so a press and release within one frame end at 0.
    if (up) e->setRotationalOffset(0);
}

} // namespace bq
