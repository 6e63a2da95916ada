#pragma once
#include <cstdint>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_math.h>

#include "platform/physics/Rigidbody2D.hpp"

class b2Body;

namespace bq {

class Collider2D;
class Rigidbody2D;
class SceneObject;

/// What ties one Box2D body to the scene: the object whose pose it follows, the components that
/// use it, and the poses kept for pushing, writing back and drawing between steps.
/// Internal to platform/physics; the physics system owns every link.
struct BodyLink {
    b2Body* body = nullptr;
    SceneObject* object = nullptr;    // the body's frame is this object's world pose
    Rigidbody2D* rigidbody = nullptr; // nullptr: a collider's own static body
    std::vector<Collider2D*> colliders;
    std::uint64_t stamp = 0;  // the object's transform chain when body and object last agreed
    bool shapesDirty = false; // the object moved: check the colliders' outlines
    std::size_t slot = 0;     // index in the system's list

    // The body origin before and after the last step, for drawing in between.
    b2Vec2 prevPosition{0, 0}, currPosition{0, 0};
    float prevAngle = 0, currAngle = 0;
    // The centre of mass before the step, for the swept trigger test of bullets.
    b2Vec2 sweepStart{0, 0};
    float sweepStartAngle = 0;
    // movePosition: the velocity to restore after the step that carried the body there.
    bool moving = false;
    b2Vec2 moveTarget{0, 0}, velocityBeforeMove{0, 0};
};

inline b2BodyType toB2(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    case RigidbodyType2D::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

} // namespace bq
