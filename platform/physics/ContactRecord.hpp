#pragma once
// One contact as we track it between Box2D's begin and end.
#include <cstdint>

#include <box2d/b2_math.h>

#include "platform/core/Handle.hpp"

class b2Contact;

namespace bq {

class Collider2D;
class SceneObject;

struct ContactRecord {
    b2Contact* contact = nullptr;
    Handle<Collider2D> a, b;
    Handle<SceneObject> bodyA, bodyB; // the bodies' objects, told as well when they differ
    bool trigger = false;
    bool entered = false; // the enter has been queued
    bool passing = false; // a one-way surface let it through, for the rest of its life
    bool decided = false;
    std::uint32_t effectorVersion = 0;
    b2Vec2 velocityA{0, 0}, velocityB{0, 0}; // as it began
};

} // namespace bq
