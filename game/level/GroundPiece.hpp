#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

/// Lays out a ground piece of any size from the size the map gives it: its box, its earth and the
/// grass along its top (its "groundDetector" strip lays itself out).
class GroundPiece : public Component {
public:
    Vec2 size{4, 1};           // world units; a map rectangle sets it
    float grassHeight = 0.45f; // world units

    void awake() override;
};

} // namespace bq
