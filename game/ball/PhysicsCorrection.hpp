#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Rigidbody2D;

/// Pushes its own body along its up direction on every physics step (a steady lift).
class PhysicsCorrection : public Component {
public:
    static constexpr float kForce = 100;

    Handle<Rigidbody2D> rb; // taken at start

    void start() override;
    void fixedUpdate() override;
};

} // namespace bq
