#pragma once
#include <array>
#include <string>

#include "platform/core/Vec2.hpp"

namespace bq {

class Collider2D;
class Rigidbody2D;
class SceneObject;
class Transform;

/// One point where two colliders touch. The normal points away from the other collider,
/// towards the collider whose callback receives it (up, for a ball landing on a floor).
struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;
};

/// What a collision callback receives about the other side. The references are good for the
/// callback only: keep a `Handle` to the collider if it is needed later.
class Collision2D {
public:
    static constexpr int kMaxContacts = 2;

    Collision2D(Collider2D& other, Collider2D& self, Vec2 relativeVelocity, int contactCount,
                const std::array<ContactPoint2D, kMaxContacts>& contacts)
        : other_(&other), self_(&self), relativeVelocity_(relativeVelocity), contactCount_(contactCount),
          contacts_(contacts) {}

    /// The other collider, and the scene object it sits on (not its body's object).
    [[nodiscard]] Collider2D& collider() const { return *other_; }
    [[nodiscard]] SceneObject& gameObject() const;
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] const std::string& tag() const;
    [[nodiscard]] const std::string& name() const;
    /// The other collider's body, or nullptr when it has a static body of its own.
    [[nodiscard]] Rigidbody2D* rigidbody() const;
    /// This side's collider and body.
    [[nodiscard]] Collider2D& otherCollider() const { return *self_; }
    [[nodiscard]] Rigidbody2D* otherRigidbody() const;

    /// This side's velocity minus the other's (world units per second), taken as the contact began.
    [[nodiscard]] Vec2 relativeVelocity() const { return relativeVelocity_; }
    /// 0 for a contact that has ended (exit callbacks), else 1 or 2.
    [[nodiscard]] int contactCount() const { return contactCount_; }
    [[nodiscard]] ContactPoint2D getContact(int index) const;
    /// The first contact point, or zero when there is none.
    [[nodiscard]] Vec2 point() const { return contactCount_ > 0 ? contacts_[0].point : Vec2{}; }

private:
    Collider2D* other_;
    Collider2D* self_;
    Vec2 relativeVelocity_;
    int contactCount_;
    std::array<ContactPoint2D, kMaxContacts> contacts_;
};

} // namespace bq
