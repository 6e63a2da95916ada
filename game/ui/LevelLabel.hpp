#pragma once
#include <string>

#include "platform/core/Component.hpp"

namespace bq {

/// Carried by scenes; its authored values are read by nothing.
class LevelLabel : public Component {
public:
    std::string LevelName;
    int stars = 0;
};

} // namespace bq
