#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// `CarryOnContact`, and the other object moves to layer 5.
class CarryOnContactLayer : public Component {
public:
    static constexpr int kLayer = 5;
    void onCollisionEnter2D(const Collision2D& collision) override;
};

} // namespace bq
