#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

/// Carried by hazard scenes for their layout; it does nothing that can be seen or heard.
class SpriteSwap : public Component {
    [[maybe_unused]] Vec2 pozicija;
};

} // namespace bq
