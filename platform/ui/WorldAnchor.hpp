#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

/// Keeps an interface element of a screen canvas over a point of the world: each frame, after
/// the cameras have moved, its `anchoredPosition` is set so that its pivot lands on the main
/// camera's picture of `worldPoint`. The element's parent must be the canvas itself.
class WorldAnchor : public Component {
public:
    Vec3 worldPoint; // world units

    void lateUpdate() override;
};

} // namespace bq
