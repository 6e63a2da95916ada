/*
 * Puts the ball under a carrier object while its contact child touches the trigger, and lets it go
 * on exit. Enter and stay both go through `settle`, which starts `MakeChild` unless the ride is
 * already set up. The flag `onStay` links them: `settle` raises it, exit clears it, and the
 * coroutine reads it after its wait.
 */
#include "game/level/Platform.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Collider2D.hpp"

namespace bq {

BQ_COMPONENT(Platform) {
    type.oldFieldName("MovingPlatform", "parentsBall");
    type.oldFieldName("plat", "rideParent");
    type.field("rideParent", &Platform::rideParent)
        .field("parentsBall", &Platform::parentsBall)
        .method("disablePlatform", &Platform::disablePlatform);
}

void Platform::onTriggerEnter2D(Collider2D& other) { settle(other); }

void Platform::onTriggerStay2D(Collider2D& other) { settle(other); }

void Platform::settle(Collider2D& other) {
    if (other.tag() != "ballchild") return;
    onStay = true;
    // A ball already carried needs nothing more: every step of a ride would start a sequence
    // (two, with the platform's solid box also touching the contact child) to do nothing.
    const SceneObject* carrier = rideParent.get();
    const SceneObject* ball = other.gameObject().parent();
    // Without `parentsBall`, an active carrier is enough; with it, the ball must also already be
    // the carrier's child.
    if (carrier && carrier->activeSelf() && (!parentsBall || (ball && ball->parent() == carrier))) return;
    startCoroutine(MakeChild(Handle<Collider2D>(other)));
}

Task Platform::MakeChild(Handle<Collider2D> collider) {
    co_await WaitForSeconds{0};
    // The ball may have left during the wait; attaching it then would leave it on a platform it no
    // longer touches.
    if (!onStay) co_return;
    SceneObject* carrier = rideParent.get();
    if (!carrier) {
        Log::error("Platform on \"", gameObject().name(), "\": field \"rideParent\" is not set");
        co_return;
    }
    carrier->setActive(true);
    if (parentsBall) {
        Collider2D* c = collider.get();
        SceneObject* ball = c ? c->gameObject().parent() : nullptr;
        // Enter and stay can both start a coroutine before the first one finishes, so a later one
        // finds the ball attached and leaves it.
        if (ball && ball->parent() != carrier) ball->setParent(carrier, true);
    }
}

void Platform::onTriggerExit2D(Collider2D& other) {
    if (other.tag() != "ballchild") return;
    onStay = false;
    SceneObject* carrier = rideParent.get();
    if (!carrier) {
        Log::error("Platform on \"", gameObject().name(), "\": field \"rideParent\" is not set");
        return;
    }
    const std::vector<SceneObject*> children = carrier->children(); // a copy: detaching changes the list
    // Detaches whatever the carrier holds, not just the ball, so nothing else should be kept under
    // it.
    for (SceneObject* child : children)
        child->setParent(nullptr, true);
}

void Platform::disablePlatform() {
    if (SceneObject* carrier = rideParent.get())
        carrier->setActive(false);
    else
        Log::error("Platform on \"", gameObject().name(), "\": field \"rideParent\" is not set");
}

} // namespace bq
