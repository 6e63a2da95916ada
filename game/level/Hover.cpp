/*
 * Entry of an object tagged "ball" stores a handle to it and sets `temp`; while `temp` holds, each
 * update follows that handle through Krug to the rigid body and adds a vertical force. A broken
 * link on the way is logged and skips the push.
 */
#include "game/level/Hover.hpp"

#include "game/ball/Krug.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

BQ_COMPONENT(Hover) { type.field("jacina", &Hover::jacina); }

void Hover::onTriggerEnter2D(Collider2D& other) {
    if (other.tag() != "ball") return;
    o = Handle<SceneObject>(other.gameObject());
    temp = true;
}

void Hover::onTriggerExit2D(Collider2D& other) {
    // `o` keeps its handle after the exit; `temp` alone decides whether update() pushes.
    if (other.tag() == "ball") temp = false;
}

void Hover::update() {
    if (!temp) return;
    Log::debug("HAHAH");
    SceneObject* ball = o.get();
    Krug* krug = ball ? ball->getComponent<Krug>() : nullptr;
    Rigidbody2D* rb = krug ? krug->rb.get() : nullptr;
    if (!rb) {
        Log::error("Hover on \"", gameObject().name(), "\": field \"o\" ",
                   !krug ? "has no Krug" : "has a Krug whose \"rb\" is empty");
        return;
    }
    rb->addForce({0, jacina * Time::deltaTime()});
}

} // namespace bq
