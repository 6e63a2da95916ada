#pragma once
#include "platform/core/Color.hpp"
#include "platform/core/Component.hpp"

namespace bq {

/// A debugging aid for the engine's sandbox: the sprite on this trigger takes `occupiedColor`
/// while any collider is inside it, and its own colour again when the last one leaves.
class TintWhileOccupied : public Component {
public:
    Color occupiedColor{255, 200, 40, 160};

    void start() override;
    void onTriggerEnter2D(Collider2D& other) override;
    void onTriggerExit2D(Collider2D& other) override;
    [[nodiscard]] int inside() const { return inside_; }

private:
    void apply();
    Color idleColor_;
    int inside_ = 0;
};

} // namespace bq
