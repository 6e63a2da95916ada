#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

/// Lays out a ground piece of any size: the grass along its top and the "groundDetector" strip
/// that ends the trajectory preview, from the size the map gives it.
class GroundPiece : public Component {
public:
    Vec2 size{4, 1};           // world units; a map rectangle sets it
    float grassHeight = 0.45f; // world units

    static constexpr float kDetectorDepth = 0.1f; // how far the strip sits inside the top
    static constexpr float kDetectorHeight = 0.2f;

    void awake() override;
};

} // namespace bq
