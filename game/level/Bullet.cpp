#include "game/level/Bullet.hpp"

#include <cmath>

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"

namespace bq {

BQ_COMPONENT(Bullet) { type.oldName("bullet"); }

void Bullet::set(float speedd, Transform& targ) {
    speed = speedd;
    const Vec3 p = targ.position();
    aPosition1 = {p.x, p.y - 0.1f};
    fired = true;
}

void Bullet::update() {
    const Vec3 p = transform().position();
    aa = {p.x, p.y};
    const float dx = aPosition1.x - aa.x, dy = aPosition1.y - aa.y, d = std::hypot(dx, dy);
    if (d < 0.00001f) {
        gameObject().setActive(false);
        return;
    }
    if (!fired) return;
    const float step = speed * Time::deltaTime();
    if (d <= step)
        transform().setPosition({aPosition1.x, aPosition1.y, 0});
    else
        transform().setPosition({aa.x + dx / d * step, aa.y + dy / d * step, 0});
}

} // namespace bq
