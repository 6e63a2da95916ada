#pragma once
#include "platform/core/TiledMapRules.hpp"

namespace bq {

/// What every level map must be, beyond a loadable Tiled map: loaded on top of the level template,
/// given the `Level` object, with a `BallStart` that places the ball, a `Gate`, the two walls
/// that bound the camera, and the references its hazards and platforms need. Handed to the map
/// loader when the game starts.
class LevelMapRules {
public:
    [[nodiscard]] static TiledMapRules rules();
};

} // namespace bq
