#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

/// A backdrop layer that moves with the main camera by `factor`: 1 stays fixed on the screen,
/// 0 stays fixed in the world, so far layers use values near 1. With `alongViewBottom` the layer's
/// height is measured from the bottom edge of the view, so a foreground band keeps its depth on
/// every screen shape.
class Parallax : public Component {
public:
    Vec2 factor{1, 1};
    bool alongViewBottom = false;

    void start() override;
    void lateUpdate() override;

private:
    Vec3 origin_;
};

} // namespace bq
