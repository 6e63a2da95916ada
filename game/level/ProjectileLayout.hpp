#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// Carried by projectile scenes; it does nothing that can be seen or heard.
class ProjectileLayout : public Component {
public:
    float speed = 5.5f;
};

} // namespace bq
