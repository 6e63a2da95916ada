#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Color.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Vec3.hpp"
#include "platform/render/Affine2.hpp"

namespace bq {

struct LoadContext;

/// A normalised rectangle of the screen, origin at the top left like screen pixels.
struct ViewRect {
    float x = 0, y = 0, width = 1, height = 1;
};

/// An orthographic camera looking down -z at the plane of the 2D world. The view is
/// `2 × orthographicSize` world units tall and as wide as the viewport's aspect allows.
/// Screen points are pixels with the origin at the top left; their z is the distance in
/// front of the camera, so a screen point at z = 10 maps to world z = camera z + 10.
class Camera : public Component {
public:
    float orthographicSize = 5.0f; // half the view's height, world units
    Color backgroundColor{49, 77, 121, 255};
    bool clearBackground = true; // false draws over what earlier cameras drew
    ViewRect rect;               // the part of the screen this camera draws into
    float depth = 0;             // cameras draw in rising depth
    /// Pixels the picture is moved by (a shake): drawing only, so aiming and screen points keep
    /// to the camera itself.
    Vec2 drawOffset{0, 0};

    /// The camera on the object tagged "MainCamera", else the first live camera, else nullptr.
    [[nodiscard]] static Camera* main();
    /// Live cameras in the order they were enabled.
    [[nodiscard]] static const std::vector<Camera*>& allCameras();

    [[nodiscard]] Vec3 screenToWorldPoint(Vec3 screen) const;
    [[nodiscard]] Vec3 worldToScreenPoint(Vec3 world) const;
    [[nodiscard]] Vec2 screenToWorldPoint(Vec2 screen) const { return screenToWorldPoint(Vec3(screen)).xy(); }
    [[nodiscard]] Vec2 worldToScreenPoint(Vec2 world) const { return worldToScreenPoint(Vec3(world)).xy(); }

    /// The viewport in pixels of the current screen.
    [[nodiscard]] float pixelX() const;
    [[nodiscard]] float pixelY() const;
    [[nodiscard]] float pixelWidth() const;
    [[nodiscard]] float pixelHeight() const;
    [[nodiscard]] float aspect() const { return pixelHeight() > 0 ? pixelWidth() / pixelHeight() : 1.0f; }
    /// Screen pixels per world unit.
    [[nodiscard]] float pixelsPerUnit() const;

    void onEnable() override;
    void onDisable() override;

    /// World to screen pixels on the interpolated pose, for drawing this frame, moved by `drawOffset`.
    [[nodiscard]] Affine2 worldToPixels() const;

private:
    struct Pose {
        Vec2 position;
        float degrees = 0;
        float z = 0;
    };
    [[nodiscard]] Pose pose() const;
};

void fromJson(const nlohmann::json& j, ViewRect& out, LoadContext& ctx);

} // namespace bq
