#pragma once
#include "platform/core/Component.hpp"

namespace bq {

class DrawList;

/// Anything the render system draws in the world. Renderers draw in rising `sortingOrder`;
/// equal orders keep the scene's order (parents before children, earlier siblings first).
class Renderer : public Component {
public:
    int sortingOrder = 0;

    /// Adds this frame's triangles for one camera. Runs in the draw phase; must not change the scene.
    virtual void draw(DrawList& list) = 0;
};

} // namespace bq
