#include "game/ui/TitleBounce.hpp"

#include <algorithm>
#include <cmath>

#include "game/common/PrefsKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/RectTransform.hpp"

namespace bq {

BQ_COMPONENT(TitleBounce) { type.field("height", &TitleBounce::height).field("period", &TitleBounce::period); }

void TitleBounce::start() {
    if (auto* rect = gameObject().getComponent<RectTransform>()) {
        rest_ = rect->anchoredPosition;
        size_ = rect->sizeDelta;
        placed_ = true;
    }
}

float TitleBounce::rise(float t) const {
    if (period <= 0) return 0;
    const float phase = std::fmod(t, period) / period;
    return height * 4 * phase * (1 - phase); // a thrown ball's arc
}

void TitleBounce::update() {
    auto* rect = gameObject().getComponent<RectTransform>();
    if (!placed_ || !rect) return;
    // With less motion asked for the ball rests where it was placed.
    const bool calm = Engine::current().prefs().getInt(PrefsKeys::ReduceMotion, 0) != 0;
    t_ = calm ? 0 : t_ + Time::deltaTime();
    const float up = rise(t_);
    // Near the ground the ball flattens a little, keeping its foot where it lands.
    const float squash = std::clamp(1 - up / (height * 0.15f), 0.0f, 1.0f) * 0.18f;
    rect->sizeDelta = {size_.x * (1 + squash), size_.y * (1 - squash)};
    rect->anchoredPosition = {rest_.x, rest_.y + up - size_.y * squash / 2};
}

} // namespace bq
