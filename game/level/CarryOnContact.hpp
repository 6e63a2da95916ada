#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// Makes whatever collides with its platform a child of it, keeping the world position; nothing
/// undoes it.
class CarryOnContact : public Component {
public:
    void onCollisionEnter2D(const Collision2D& collision) override;
};

} // namespace bq
