#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

/// Carried by hazard scenes for their layout; it does nothing that can be seen or heard.
class BitingPlantLayout : public Component {};

} // namespace bq
