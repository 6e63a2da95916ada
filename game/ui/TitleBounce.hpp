#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

/// The title screen's ball hopping on the spot beside the logo, on the game's clock: up to `height`
/// canvas units above where it was placed, once every `period` seconds, squashed as it lands; still when
/// the player asks for less motion.
class TitleBounce : public Component {
public:
    float height = 120;
    float period = 1.1f;

    void start() override;
    void update() override;
    /// The ball's rise above its place at `t` seconds, 0 on landing.
    [[nodiscard]] float rise(float t) const;

private:
    Vec2 rest_;
    Vec2 size_;
    float t_ = 0;
    bool placed_ = false;
};

} // namespace bq
