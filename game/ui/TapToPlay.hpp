#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// The start scene's play control: leads to the level selection, or to level 1 while the game
/// has no level-selection scene.
class TapToPlay : public Component {
public:
    void Play();
};

} // namespace bq
