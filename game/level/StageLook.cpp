#include "game/level/StageLook.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

BQ_COMPONENT(StageLook) {
    type.field("stage", &StageLook::stage)
        .field("skyTop", &StageLook::skyTop)
        .field("skyBottom", &StageLook::skyBottom)
        .field("farHills", &StageLook::farHills)
        .field("nearHills", &StageLook::nearHills)
        .field("width", &StageLook::width)
        .field("baseline", &StageLook::baseline);
}

namespace {

Color pick(const std::vector<Color>& list, int stage, Color fallback) {
    if (list.empty()) return fallback;
    return list[static_cast<std::size_t>(std::clamp(stage - 1, 0, static_cast<int>(list.size()) - 1))];
}

/// A ridge of rolling hills: the top edge is a sum of two waves, the bottom far below the view.
std::vector<Vec2> ridge(float width, float height, float wavelength, float phase) {
    std::vector<Vec2> pts;
    const int n = 96;
    for (int i = 0; i <= n; ++i) {
        const float x = -width / 2 + width * static_cast<float>(i) / n;
        const float y = height * (0.6f * std::sin(x / wavelength + phase) + 0.4f * std::sin(x / (wavelength * 0.43f) + 2 * phase));
        pts.push_back({x, y});
    }
    pts.push_back({width / 2, -30});
    pts.push_back({-width / 2, -30});
    return pts;
}

} // namespace

void StageLook::awake() {
    if (stage < 1 || stage > 3)
        Log::warning("StageLook on \"", gameObject().name(), "\": stage ", stage, " is not 1 to 3; using the nearest");
    const float phase = static_cast<float>(stage) * 1.7f;
    for (SceneObject* child : gameObject().children()) {
        auto* s = child->getComponent<SpriteRenderer>();
        if (!s) continue;
        if (child->name() == "Sky") {
            s->sprite.fill = pick(skyTop, stage, {120, 190, 240, 255});
            s->sprite.gradientColor = pick(skyBottom, stage, {220, 240, 255, 255});
        } else if (child->name() == "FarHills") {
            s->sprite.fill = pick(farHills, stage, {140, 200, 150, 255});
            s->sprite.shape.points = ridge(width, 1.6f, 5.0f, phase);
        } else if (child->name() == "NearHills") {
            s->sprite.fill = pick(nearHills, stage, {90, 170, 90, 255});
            s->sprite.shape.points = ridge(width, 1.1f, 3.2f, phase + 2.1f);
        }
    }
}

} // namespace bq
