#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Coroutine.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

/// A trigger that carries the ball along with a moving platform while the ball's contact child
/// ("ballchild") is inside it.
class Platform : public Component {
public:
    Handle<SceneObject> rideParent; // authored: switched on when the ball settles; the ball's parent
    bool parentsBall = false;       // authored: parent the ball to `rideParent`
    bool onStay = false;

    void onTriggerEnter2D(Collider2D& other) override;
    void onTriggerStay2D(Collider2D& other) override;
    void onTriggerExit2D(Collider2D& other) override;

    Task MakeChild(Handle<Collider2D> collider);
    void disablePlatform();

private:
    void settle(Collider2D& other);
};

} // namespace bq
