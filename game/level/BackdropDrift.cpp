#include "game/level/BackdropDrift.hpp"

#include <cmath>

#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"

namespace bq {

BQ_COMPONENT(BackdropDrift) {
    type.oldName("Drift");
    type.field("speed", &BackdropDrift::speed).field("span", &BackdropDrift::span);
}

void BackdropDrift::start() { startX_ = transform().localPosition().x; }

void BackdropDrift::update() {
    if (span <= 0) return;
    travelled_ = std::fmod(travelled_ + speed * Time::deltaTime(), span);
    // Half the way on each side of the start, so the layer looks the same whenever it is seen.
    float offset = travelled_;
    if (offset > span / 2) offset -= span;
    if (offset < -span / 2) offset += span;
    Vec3 p = transform().localPosition();
    p.x = startX_ + offset;
    transform().setLocalPosition(p);
}

} // namespace bq
