#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// Moves a backdrop piece (a cloud) slowly sideways on game time, coming round again after `span`
/// world units, so the sky is never still. Drawing only: it has no collider.
class BackdropDrift : public Component {
public:
    float speed = 0.3f; // world units per second, in its parent's space
    float span = 80;    // world units it travels before coming round to where it started

    void start() override;
    void update() override;

private:
    float startX_ = 0, travelled_ = 0;
};

} // namespace bq
