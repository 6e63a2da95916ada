#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Animator;

/// A biting plant: turns its mouth (drawn opening to the right) towards the ball that enters its
/// trigger and bites. Deals no damage itself.
class BitingPlant : public Component {
public:
    void start() override;
    void onTriggerEnter2D(Collider2D& other) override;

private:
    Handle<Animator> anim;
};

} // namespace bq
