#pragma once
// A scene object's pose as its body sees it, and the stamp that tells when it may have changed.
#include <cstdint>

#include <box2d/b2_math.h>

class b2Body;

namespace bq {

class SceneObject;

/// A body's frame: where its origin lies in the world and how far it is turned.
struct BodyPose {
    b2Vec2 position;
    float angle; // radians
};

/// The object's world pose, as a body placed on it would stand.
[[nodiscard]] BodyPose worldPose(const SceneObject& object);

/// Whether the body already stands at the pose (angles a whole turn apart are the same).
[[nodiscard]] bool samePose(const b2Body& body, const BodyPose& pose);

/// Changes whenever the object or any parent moves or the chain of parents changes.
/// Only compared for equality, so pointers in it do not make runs differ.
[[nodiscard]] std::uint64_t chainStamp(const SceneObject& object);

} // namespace bq
