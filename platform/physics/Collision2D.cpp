/*
 * Answers a collision callback's questions about the other side through the other collider and its
 * scene object; otherRigidbody asks this side's collider instead.
 */
#include "platform/physics/Collision2D.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/physics/Collider2D.hpp"

namespace bq {

SceneObject& Collision2D::gameObject() const { return other_->gameObject(); }
Transform& Collision2D::transform() const { return other_->transform(); }
const std::string& Collision2D::tag() const { return other_->gameObject().tag(); }
const std::string& Collision2D::name() const { return other_->gameObject().name(); }
Rigidbody2D* Collision2D::rigidbody() const { return other_->attachedRigidbody(); }
Rigidbody2D* Collision2D::otherRigidbody() const { return self_->attachedRigidbody(); }

ContactPoint2D Collision2D::getContact(int index) const {
    // Exit callbacks have a count of 0, so there any index gives a default contact.
    if (index < 0 || index >= contactCount_) return {};
    return contacts_[static_cast<std::size_t>(index)];
}

} // namespace bq
