#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// Carried by scenes; has no behaviour.
class LevelManager : public Component {};

} // namespace bq
