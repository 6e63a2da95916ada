#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class BoxCollider2D;

/// The "groundDetector" strip of a landing surface, where the easy-mode dots stop: a solid box
/// just inside the top of its parent's solid box, on a layer that collides with nothing, so the
/// preview's probe finds it and the ball never meets it (it may rise through the surface).
class GroundDetector : public Component {
public:
    static constexpr int kLayer = 9;       // collides with no layer
    static constexpr float kDepth = 0.1f;  // world units inside the parent's top
    static constexpr float kHeight = 0.2f; // world units
    bool followsParent = false; // authored: off while the parent's box is off (a burst cloud, a fallen plank)

    void awake() override;
    void start() override;
    void update() override;

private:
    [[nodiscard]] BoxCollider2D* parentBox() const;
    Handle<BoxCollider2D> top_; // found at start: a steady frame looks nothing up
    Handle<BoxCollider2D> strip_;
};

} // namespace bq
