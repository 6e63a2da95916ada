#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// Carried by scenes; has no behaviour.
class LevelStub : public Component {};

} // namespace bq
