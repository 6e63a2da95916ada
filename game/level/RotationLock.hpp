#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

/// Pins the rotation about y and z to the authored angles; only the x angle may change.
class RotationLock : public Component {
public:
    Vec3 angles; // degrees, read at start-up

    void start() override;
    void update() override;
};

} // namespace bq
