/*
 * Maps points between world units and screen pixels for orthographic cameras, and tracks the
 * enabled ones in a shared list that the static lookups read. The conversions all build on the
 * viewport size and the pixels-per-unit scale. The two point conversions use the transform's own
 * pose, while the drawing map takes the render pose and adds the draw offset, so smoothing and
 * shake never reach aiming.
 */
#include "platform/render/Camera.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {
namespace {
std::vector<Camera*>& liveCameras() {
    // Built on first use, so it exists whenever the first camera is enabled. The pointers don't
    // own their cameras: onDisable has to take them out again.
    static std::vector<Camera*> list;
    return list;
}
} // namespace

BQ_COMPONENT(Camera) {
    type.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearBackground", &Camera::clearBackground)
        .field("rect", &Camera::rect)
        .field("depth", &Camera::depth);
}

void fromJson(const nlohmann::json& j, ViewRect& out, LoadContext&) {
    auto num = [&](const nlohmann::json& v) {
        if (!v.is_number()) throw FieldError("expected a number in the rectangle, got " + v.dump());
        return v.get<float>();
    };
    // An array needs exactly four numbers. An object must give width and height, while x and y
    // fall back to 0.
    if (j.is_array() && j.size() == 4)
        out = {num(j[0]), num(j[1]), num(j[2]), num(j[3])};
    else if (j.is_object() && j.contains("width") && j.contains("height"))
        out = {num(j.value("x", nlohmann::json(0))), num(j.value("y", nlohmann::json(0))), num(j["width"]),
               num(j["height"])};
    else
        throw FieldError("expected [x, y, width, height] in screen fractions, got " + j.dump());
}

void Camera::onEnable() { liveCameras().push_back(this); }
void Camera::onDisable() { std::erase(liveCameras(), this); }

const std::vector<Camera*>& Camera::allCameras() { return liveCameras(); }

// With several tagged cameras the one enabled earliest wins; a disabled one isn't in the list and
// can't be found.
Camera* Camera::main() {
    for (Camera* c : liveCameras())
        if (c->gameObject().compareTag("MainCamera")) return c;
    return liveCameras().empty() ? nullptr : liveCameras().front();
}

static float screenW() {
    // With no engine running, a 1280 by 720 screen stands in, so conversions still give finite
    // results.
    Engine* e = Engine::tryCurrent();
    return e ? static_cast<float>(e->screenWidth()) : 1280.0f;
}
static float screenH() {
    Engine* e = Engine::tryCurrent();
    return e ? static_cast<float>(e->screenHeight()) : 720.0f;
}

float Camera::pixelX() const { return rect.x * screenW(); }
float Camera::pixelY() const { return rect.y * screenH(); }
float Camera::pixelWidth() const { return rect.width * screenW(); }
float Camera::pixelHeight() const { return rect.height * screenH(); }

float Camera::pixelsPerUnit() const {
    // A size of zero or less would fold the world to a point; keep conversions finite.
    const float size = std::max(orthographicSize, 1e-4f);
    // On a 720 pixel high viewport with size 5 this is 720 / 10 = 72 pixels per unit.
    return pixelHeight() / (2.0f * size);
}

Camera::Pose Camera::pose() const {
    const Transform& t = transform();
    const Vec3 p = t.position();
    return {p.xy(), t.rotation(), p.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const Pose p = pose();
    const float ppu = pixelsPerUnit();
    const Vec2 centre{pixelX() + pixelWidth() * 0.5f, pixelY() + pixelHeight() * 0.5f};
    // Screen y grows downwards, world y upwards.
    const Vec2 view{(screen.x - centre.x) / ppu, (centre.y - screen.y) / ppu};
    // With a full 1280x720 view, size 5 and an unturned camera at the origin, screen (712, 288)
    // gives view (1, 1), which is also the world point.
    const Vec2 w = p.position + view.rotated(p.degrees);
    return {w.x, w.y, p.z + screen.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Pose p = pose();
    const float ppu = pixelsPerUnit();
    // The inverse order of screenToWorldPoint: take off the position first, then turn back.
    const Vec2 view = (world.xy() - p.position).rotated(-p.degrees);
    return {pixelX() + pixelWidth() * 0.5f + view.x * ppu, pixelY() + pixelHeight() * 0.5f - view.y * ppu,
            world.z - p.z};
}

Affine2 Camera::worldToPixels() const {
    const Transform& t = transform();
    const Vec2 pos = t.renderPosition().xy();
    const float ppu = pixelsPerUnit();
    // The images of the unit axes under the inverse camera turn; they become the columns of the
    // view matrix.
    const Vec2 ax = Vec2{1, 0}.rotated(-t.renderRotation()), ay = Vec2{0, 1}.rotated(-t.renderRotation());
    // view = R(-θ)(w - pos); pixel = centre + (view.x, -view.y) * ppu
    const Affine2 view{ax.x, ax.y, ay.x, ay.y, 0, 0};
    // The translation part of the view, kept apart because it must be scaled and flipped like the
    // rest.
    const Vec2 off = view.apply(-pos);
    const float cx = pixelX() + pixelWidth() * 0.5f + drawOffset.x, cy = pixelY() + pixelHeight() * 0.5f + drawOffset.y;
    // Both y terms of the matrix and the y offset change sign together, since pixels grow
    // downwards.
    return {view.a * ppu, -view.b * ppu, view.c * ppu, -view.d * ppu, cx + off.x * ppu, cy - off.y * ppu};
}

} // namespace bq
