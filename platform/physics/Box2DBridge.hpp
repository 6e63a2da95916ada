#pragma once
// How our types and Box2D's translate: vectors, angles, and the user data that leads from a
// fixture or a body back to its collider or link. Internal to platform/physics.
#include <cstdint>

#include <box2d/box2d.h>

#include "platform/core/Vec2.hpp"

namespace bq {

class Collider2D;
struct BodyLink;

inline constexpr float kDegToRad = b2_pi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / b2_pi;

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 toVec(b2Vec2 v) { return {v.x, v.y}; }

inline Collider2D* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
inline BodyLink* linkOf(const b2Body* b) {
    return reinterpret_cast<BodyLink*>(const_cast<b2Body*>(b)->GetUserData().pointer);
}

} // namespace bq
