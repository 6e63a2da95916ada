/*
 * Moves the object in a straight line to a point that set() fixes once, so a target that moves
 * afterwards is not chased.
 */
#include "game/level/Bullet.hpp"

#include <cmath>

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"

namespace bq {

BQ_COMPONENT(Bullet) { type.oldName("bullet"); }

void Bullet::set(float newSpeed, Transform& target) {
    speed = newSpeed;
    const Vec3 p = target.position();
    targetPoint = {p.x, p.y - 0.1f};
    fired = true;
}

void Bullet::update() {
    const Vec3 p = transform().position();
    currentPoint = {p.x, p.y};
    const float dx = targetPoint.x - currentPoint.x, dy = targetPoint.y - currentPoint.y, d = std::hypot(dx, dy);
    if (d < 0.00001f) {
        gameObject().setActive(false);
        return;
    }
    if (!fired) return;
    const float step = speed * Time::deltaTime();
    // With 0.3 left and a step of 0.5 the bullet lands exactly on the point; the next update then
    // finds no distance left and deactivates it.
    if (d <= step)
        transform().setPosition({targetPoint.x, targetPoint.y, 0});
    else
        transform().setPosition({currentPoint.x + dx / d * step, currentPoint.y + dy / d * step, 0});
}

} // namespace bq
