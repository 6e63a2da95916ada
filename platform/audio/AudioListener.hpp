#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// Where the game hears from: the first live listener's world position. Without one, sounds
/// are heard from the world origin.
class AudioListener : public Component {};

} // namespace bq
