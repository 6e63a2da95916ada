#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// A plain point pick-up: the ball takes its points and it is switched off.
class PointPickup : public Component {
public:
    int points = 3;

    void onTriggerEnter2D(Collider2D& other) override;
};

} // namespace bq
