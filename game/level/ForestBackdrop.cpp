/*
 * Relights an already painted forest backdrop for a time of day or weather. `awake` looks the name
 * up in a fixed table, recolours the child layers by their object names and, for rain and mist,
 * adds objects of its own. Only the rain needs work afterwards: `update` moves the drops that
 * `addRain` stored in `drops_`.
 */
#include "game/level/ForestBackdrop.hpp"

#include <algorithm>
#include <array>

#include "game/common/Dice.hpp"
#include "game/level/Parallax.hpp"
#include "game/level/StageLook.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

BQ_COMPONENT(ForestBackdrop) { type.field("backdrop", &ForestBackdrop::backdrop); }

namespace {

/// How a time of day or weather relights the island: its own sky and sun, and a wash over every
/// layer below the sky (the nearer a layer, the less of the wash it takes).
struct Light {
    std::string_view name;
    Color skyTop, skyBottom, sun;
    Color wash;
    float washAmount; // 0 leaves the palette's colour, 1 paints the wash
    bool sunShows;
};

// Noon's colours can stay empty because `awake` returns before it would apply them; rain gives no
// sun colour because its sun is hidden.
constexpr std::array<Light, 5> kLights{{
    {"morning", {96, 178, 240, 255}, {255, 228, 196, 255}, {255, 236, 196, 255}, {255, 200, 160, 255}, 0.15f, true},
    {"noon", {}, {}, {}, {}, 0, true},
    {"evening", {58, 70, 138, 255}, {246, 150, 92, 255}, {255, 170, 96, 255}, {214, 110, 80, 255}, 0.32f, true},
    {"rain", {92, 106, 122, 255}, {170, 182, 192, 255}, {}, {96, 110, 124, 255}, 0.42f, false},
    {"mist", {168, 186, 198, 255}, {232, 238, 240, 255}, {246, 246, 236, 255}, {220, 228, 232, 255}, 0.45f, true},
}};

const Light* lightNamed(std::string_view name) {
    for (const Light& l : kLights)
        if (l.name == name) return &l;
    return nullptr;
}

// The share of the wash a layer takes, by object name. A name not listed gives 0, which `awake`
// treats as leave alone.
float layerDepth(const std::string& name) {
    if (name == "Mountains") return 1.0f;
    if (name == "Sea" || name == "FarHills" || name == "Clouds") return 0.85f;
    if (name == "NearHills") return 0.6f;
    if (name == "Foliage") return 0.45f;
    return 0;
}

// Evening's 0.32 on "NearHills" (0.6) gives 0.192, so the colours move about a fifth of the way to
// the wash. Both alphas are put back afterwards, since the blend would otherwise pull a
// translucent layer towards the wash's own alpha.
void wash(SpriteRenderer& s, const Light& light, float depth) {
    const float t = light.washAmount * depth;
    const std::uint8_t a = s.sprite.fill.a;
    s.sprite.fill = Color::lerp(s.sprite.fill, light.wash, t);
    s.sprite.fill.a = a;
    const std::uint8_t ga = s.sprite.gradientColor.a;
    s.sprite.gradientColor = Color::lerp(s.sprite.gradientColor, light.wash, t);
    s.sprite.gradientColor.a = ga;
}

// The falling drops: a band a little larger than the view (world units, camera-fixed).
constexpr float kRainHalfWidth = 12, kRainTop = 7, kRainBottom = -7;
constexpr float kRainSpeed = 9; // world units per second
constexpr int kRainDrops = 24;  // a couple of dozen shapes keep the frame cheap

SpriteRenderer& layer(SceneObject& o, int order, ShapeKind kind, Vec2 size, Color fill) {
    auto& s = o.addComponent<SpriteRenderer>();
    s.sortingOrder = order;
    s.sprite.shape.kind = kind;
    s.sprite.shape.size = size;
    s.sprite.fill = fill;
    return s;
}

} // namespace

const std::vector<std::string_view>& ForestBackdrop::names() {
    // Built once, on the first call. The views point at string literals in the table, so they stay
    // valid for the whole run.
    static const std::vector<std::string_view> list = [] {
        std::vector<std::string_view> v;
        for (const Light& l : kLights)
            v.push_back(l.name);
        return v;
    }();
    return list;
}

void ForestBackdrop::awake() {
    const Light* light = lightNamed(backdrop);
    // An unknown name is logged and changes nothing, which gives the same picture as noon.
    if (!light) {
        Log::error("ForestBackdrop on \"", gameObject().name(), "\": backdrop \"", backdrop,
                   "\" is not one of morning, noon, evening, rain, mist; using noon");
        return;
    }
    const auto* look = gameObject().getComponent<StageLook>();
    // Leaves before any recolouring, rain or mist: noon is the palette as painted, and the names
    // below belong to stage 1. `StageLook` has to have painted by now, or it would cover these
    // changes.
    if (light->name == "noon" || !look || look->stage != 1) return;
    for (SceneObject* child : gameObject().children()) {
        const std::string& name = child->name();
        // "Clouds" is a group two levels deep, so the wash goes to the puffs of each cloud, and
        // the group itself is passed over.
        if (name == "Clouds") {
            for (SceneObject* cloud : child->children())
                for (SceneObject* puff : cloud->children())
                    if (auto* s = puff->getComponent<SpriteRenderer>()) wash(*s, *light, layerDepth(name));
            continue;
        }
        auto* s = child->getComponent<SpriteRenderer>();
        if (!s) continue;
        if (name == "Sky") {
            s->sprite.fill = light->skyTop;
            s->sprite.gradientColor = light->skyBottom;
        } else if (name == "Sun") {
            child->setActive(light->sunShows);
            s->sprite.fill = light->sun;
            // The halos take the sun's colour but keep their own alpha, so they stay as faint as
            // they were painted.
            for (SceneObject* halo : child->children())
                if (auto* h = halo->getComponent<SpriteRenderer>())
                    h->sprite.fill = light->sun.withAlpha(h->sprite.fill.alphaF());
        } else if (const float depth = layerDepth(name); depth > 0) {
            wash(*s, *light, depth);
        }
    }
    // Added after the loop, so the list of children isn't changed while it is walked and the new
    // layers aren't washed themselves.
    if (light->name == "rain") addRain();
    if (light->name == "rain" || light->name == "mist")
        addMist(light->wash.withAlpha(light->name == "mist" ? 0.7f : 0.45f));
}

// Thin streaks fixed to the view, falling and coming round again: rain without particles.
void ForestBackdrop::addRain() {
    SceneObject& rain = gameObject().scene().createObject("Rain", &gameObject());
    rain.addComponent<Parallax>().factor = {1, 1};
    // A fixed seed gives the same pattern of drops on every run.
    Dice dice{4111u};
    for (int i = 0; i < kRainDrops; ++i) {
        SceneObject& drop = gameObject().scene().createObject("drop", &rain);
        const float length = dice.range(0.35f, 0.7f);
        layer(drop, -70, ShapeKind::Capsule, {0.035f, length}, Color{210, 224, 236, 255}.withAlpha(0.55f));
        drop.transform().setLocalPosition(
            {dice.range(-kRainHalfWidth, kRainHalfWidth), dice.range(kRainBottom, kRainTop), 0});
        drops_.emplace_back(drop);
    }
}

// Haze lying on the water line, thickest low down: one band, since a blended fill across the view
// is the dearest thing a software frame draws.
void ForestBackdrop::addMist(Color haze) {
    SceneObject& mist = gameObject().scene().createObject("Mist", &gameObject());
    // The band is 3 units tall and centred at -0.9, so it spans -2.4 to 0.6 in the backdrop's own
    // space.
    mist.transform().setLocalPosition({0, -0.9f, 0});
    mist.addComponent<Parallax>().factor = {0.8f, 0.9f};
    // The fill is the haze colour at zero alpha and the gradient ends in the full haze, so the
    // band fades out at one edge without shifting in hue.
    SpriteRenderer& s = layer(mist, -85, ShapeKind::Box, {160, 3}, haze.withAlpha(0));
    s.sprite.shape.gradient = GradientKind::Vertical;
    s.sprite.gradientColor = haze;
}

void ForestBackdrop::update() {
    // `drops_` is filled only for rain, so the other lights cost nothing more per frame.
    if (drops_.empty()) return;
    const float fall = kRainSpeed * Time::deltaTime();
    for (const Handle<SceneObject>& d : drops_) {
        SceneObject* drop = d.get();
        if (!drop) continue;
        Vec3 p = drop->transform().localPosition();
        p.y -= fall;
        // Adds the band's height of 14 instead of setting the top, so a drop keeps its overshoot:
        // -7.1 becomes 6.9. Setting it to 7 would gradually line up drops that wrap in the same
        // frame.
        if (p.y < kRainBottom) p.y += kRainTop - kRainBottom;
        drop->transform().setLocalPosition(p);
    }
}

} // namespace bq
