#include "game/level/PathTraveller.hpp"

#include "game/level/Path.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

BQ_COMPONENT(PathTraveller) {
    type.field("path", &PathTraveller::path).field("speed", &PathTraveller::speed).field("loop", &PathTraveller::loop);
}

void PathTraveller::start() {
    const Path* p = path.get();
    if (!p || p->points.empty()) return;
    const Vec2 first = p->worldPoint(0);
    transform().setPosition({first.x, first.y, transform().position().z});
}

void PathTraveller::fixedUpdate() {
    const Path* p = path.get();
    auto* rb = gameObject().getComponent<Rigidbody2D>();
    if (!p || p->points.size() < 2 || !rb) {
        if (!warned_)
            Log::error("PathTraveller on \"", gameObject().name(),
                       "\": needs field \"path\" (two points or more) and a Rigidbody2D");
        warned_ = true;
        return;
    }
    const std::size_t n = p->points.size();
    const bool round = loop || p->closed;
    Vec2 at = transform().position().xy();
    float left = speed * Time::deltaTime();
    // Walk the distance of this step, turning at as many corners as it reaches.
    for (int guard = 0; left > 0 && guard < 64; ++guard) {
        const Vec2 goal = p->worldPoint(target_);
        const Vec2 d = goal - at;
        const float len = d.length();
        if (len > left) {
            at = at + d * (left / len);
            break;
        }
        at = goal;
        left -= len;
        if (round) {
            target_ = (target_ + 1) % n;
        } else {
            if ((direction_ > 0 && target_ + 1 >= n) || (direction_ < 0 && target_ == 0)) direction_ = -direction_;
            target_ = static_cast<std::size_t>(static_cast<int>(target_) + direction_);
        }
    }
    // Moved as a transform, so the body has no velocity of its own: the ball riding it is carried as
    // its child (Platform, CarryOnContact) and stays at rest, ready to aim; friction would carry it twice.
    transform().setPosition({at.x, at.y, transform().position().z});
}

} // namespace bq
