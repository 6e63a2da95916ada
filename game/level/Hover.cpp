#include "game/level/Hover.hpp"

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
    if (other.tag() == "ball") temp = false;
}

void Hover::update() {
    if (!temp) return;
    Log::info("HAHAH");
    SceneObject* ball = o.get();
    // The ball's controller keeps its body; until it exposes it, the body is the ball's own.
    Rigidbody2D* rb = ball ? ball->getComponent<Rigidbody2D>() : nullptr;
    if (!rb) {
        Log::error("Hover on \"", gameObject().name(), "\": field \"o\" has no Rigidbody2D");
        return;
    }
    rb->addForce({0, jacina * Time::deltaTime()});
}

} // namespace bq
