/*
 * Finds birds and gates that the interface hides, working on screen rectangles in pixels. After
 * the late updates in a level, `restingView` decides whether the view may be judged; if so,
 * `overlapsNow` turns the tagged objects into rectangles and tests them against the canvas
 * elements, and new finds go into `found_` for `report`. `overlapsNow` keeps nothing between
 * calls, while `restingView` stores the camera's position, so it must run once a frame for its
 * comparison to mean one frame's movement. A scene load clears both the finds and that position.
 */
#include "game/ui/HudClearance.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/camera/FollowCamera.hpp"
#include "game/lives/HeartsManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Image.hpp"

namespace bq {

BQ_SYSTEM(HudClearance, 900);

namespace {
constexpr float kOpaque = 0.5f;     // fainter sprites (a bird's glow) may pass under the HUD
constexpr float kBallStill = 0.05f; // world units a second: a rolling ball held by a wall is no rest

// With no ball, or a ball without a body, the answer is false, so such a view is not judged at
// all.
bool ballStill(Engine& engine) {
    const SceneObject* ball = engine.findWithTag("ball");
    const Rigidbody2D* body = ball ? ball->getComponent<Rigidbody2D>() : nullptr;
    return body && body->velocity().length() < kBallStill;
}

/// The screen rect (pixels, origin top left) of the opaque sprites of `object` and its children.
bool drawnRect(const Camera& camera, const SceneObject& object, UiRect& out) {
    std::vector<SpriteRenderer*> sprites;
    object.getComponentsInChildren<SpriteRenderer>(sprites);
    // The bounds start inside out, so the first sprite that counts sets all four. If none counts,
    // x0 stays above x1 and the function returns false without touching `out`.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const SpriteRenderer* s : sprites) {
        if (!s->isActiveAndEnabled() || s->alpha() * s->sprite.fill.alphaF() < kOpaque) continue;
        const Transform& t = s->gameObject().transform();
        const Vec3 scale = t.lossyScale();
        // A mirrored sprite has a negative scale; the absolute value keeps its half size positive.
        const Vec2 half{std::abs(s->sprite.shape.size.x * scale.x) * 0.5f,
                        std::abs(s->sprite.shape.size.y * scale.y) * 0.5f};
        const Vec2 c = t.position().xy();
        // The two corners may swap order on the way to the screen, so both go into each minimum
        // and maximum.
        const Vec2 a = camera.worldToScreenPoint(c - half), b = camera.worldToScreenPoint(c + half);
        x0 = std::min({x0, a.x, b.x});
        x1 = std::max({x1, a.x, b.x});
        y0 = std::min({y0, a.y, b.y});
        y1 = std::max({y1, a.y, b.y});
    }
    if (x0 > x1) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool shows(const UiElement& e, float screenW, float screenH) {
    if (e.alpha <= 0.01f || e.screen.w <= 0 || e.screen.h <= 0) return false;
    // On a screen 1000 pixels wide, an element 600 wide still counts and one of 601 does not;
    // height has the same limit.
    if (e.screen.w > screenW * HudClearance::kLargestShare || e.screen.h > screenH * HudClearance::kLargestShare)
        return false;
    return std::any_of(e.graphics.begin(), e.graphics.end(),
                       [](const Graphic* g) { return g && g->isActiveAndEnabled() && g->alpha() > 0.01f; });
}

/// Whether `target` meets what `e` draws: its rect, or the circle in it for a round image.
bool covers(const UiElement& e, const UiRect& target) {
    const UiRect both = target.intersect(e.screen);
    if (both.w <= 0 || both.h <= 0) return false;
    const bool round = std::any_of(e.graphics.begin(), e.graphics.end(), [](const Graphic* g) {
        const auto* image = dynamic_cast<const Image*>(g);
        return image && image->shape == ImageShape::Circle;
    });
    if (!round) return true;
    const Vec2 c = e.screen.center();
    // Takes the point of the target nearest the centre and measures it in half sizes, so the
    // ellipse becomes a unit circle. For a 100 by 100 image centred on (50, 50) and a target whose
    // corner is at (90, 90), both distances are 0.8 and the sum is 1.28: the rectangles meet, the
    // circle is missed.
    const float nx = std::clamp(c.x, target.x, target.x + target.w),
                ny = std::clamp(c.y, target.y, target.y + target.h);
    const float dx = (nx - c.x) / (e.screen.w * 0.5f), dy = (ny - c.y) / (e.screen.h * 0.5f);
    return dx * dx + dy * dy < 1;
}

/// The same object (birds share a name) under the same element.
bool same(const HudClearance::Overlap& a, const HudClearance::Overlap& b) {
    return a.object == b.object && a.x == b.x && a.y == b.y && a.element == b.element;
}

bool inLevel(Engine& engine) {
    const Scene& scene = engine.activeScene();
    return scene.buildIndex() >= 2 || std::string_view(scene.path()).ends_with(".tmj");
}
} // namespace

std::vector<HudClearance::Overlap> HudClearance::overlapsNow(Engine& engine) {
    std::vector<Overlap> out;
    const Camera* camera = Camera::main();
    if (!camera) return out;
    struct Target {
        SceneObject* object;
        const char* kind;
        UiRect rect;
    };
    std::vector<Target> targets;
    UiRect r;
    for (SceneObject* bird : engine.findAllWithTag("Bird"))
        if (drawnRect(*camera, *bird, r)) targets.push_back({bird, "bird", r});
    if (SceneObject* gate = engine.findWithTag("Gate"))
        if (drawnRect(*camera, *gate, r)) targets.push_back({gate, "gate", r});
    if (targets.empty()) return out;
    const int w = engine.screenWidth(), h = engine.screenHeight();
    for (const Target& t : targets) {
        // Cut by the top edge, a gate or a bird reads as lost under the HUD's band.
        const bool across = t.rect.y < 0 && t.rect.y + t.rect.h > 0;
        if (across && t.rect.x + t.rect.w > 0 && t.rect.x < static_cast<float>(w)) {
            const Vec3 at = t.object->transform().position();
            out.push_back({t.object->name(), t.kind, kTopEdge, Time::time(), at.x, at.y});
        }
    }
    for (Canvas* canvas : Canvas::all()) {
        const SceneObject* root = &canvas->gameObject();
        for (const UiElement& e : canvas->elements(w, h)) {
            if (!shows(e, static_cast<float>(w), static_cast<float>(h))) continue;
            // Named by its outermost element (the pause button, not its bars; the panel, not its picture).
            const SceneObject* named = e.object;
            // Climbs until the parent is the canvas object itself, or there is no parent left.
            while (named->parent() && named->parent() != root)
                named = named->parent();
            for (const Target& t : targets) {
                if (!covers(e, t.rect)) continue;
                const Vec3 at = t.object->transform().position();
                Overlap o{t.object->name(), t.kind, named->name(), Time::time(), at.x, at.y};
                // Several parts of one panel share its name here, so a target under three of them
                // is listed once.
                if (std::none_of(out.begin(), out.end(), [&](const Overlap& f) { return same(f, o); }))
                    out.push_back(std::move(o));
            }
        }
    }
    return out;
}

bool HudClearance::restingView() {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Vec3 p = camera->transform().position();
    // Must be worked out before the stored position is overwritten below. The position is stored
    // even when the view is refused, so the next frame compares with this one.
    const bool still = haveLast_ && std::abs(p.x - lastX_) < kStill && std::abs(p.y - lastY_) < kStill;
    lastX_ = p.x;
    lastY_ = p.y;
    haveLast_ = true;
    // Still, not "resting unaimed": a level's first view comes before any landing, and an aim is a
    // resting view too.
    if (!still || !ballStill(engine_) || HeartsManager::stopGame || Time::timeScale() == 0) return false;
    const FollowCamera* follow = camera->gameObject().getComponent<FollowCamera>();
    return follow && !follow->countingDown() && !follow->glidingToDoor();
}

void HudClearance::afterLateUpdate() {
    if (!inLevel(engine_) || !restingView()) return;
    for (Overlap& o : overlapsNow(engine_)) {
        if (std::none_of(found_.begin(), found_.end(), [&](const Overlap& f) { return same(f, o); }))
            found_.push_back(std::move(o));
    }
}

void HudClearance::sceneLoaded(Scene&) {
    // Without the reset below, the first frame of a new scene would be compared with the old
    // scene's camera.
    found_.clear();
    haveLast_ = false;
}

void HudClearance::report(nlohmann::json& out) const {
    nlohmann::json list = nlohmann::json::array();
    for (const Overlap& o : found_)
        list.push_back(
            {{"object", o.object}, {"kind", o.kind}, {"under", o.element}, {"t", o.time}, {"x", o.x}, {"y", o.y}});
    out["hudOverlaps"] = list;
}

} // namespace bq
