#pragma once
#include "platform/core/EngineSystem.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/ui/PointerEventData.hpp"
#include "platform/ui/UiFocus.hpp"
#include "platform/ui/UiRect.hpp"

namespace bq {

class Engine;
class SceneObject;

/// The interface's event system: each frame, right after input, it raycasts the canvases at the
/// primary pointer and sends the pointer hooks (enter, exit, down, up, click, begin-drag, drag,
/// end-drag) to the topmost element that blocks raycasts, bubbling each to the nearest object that
/// receives its kind (see `PointerReceiver`). The raw pointer state stays global: a press on a button
/// is still a press for everything that reads `Input`.
class UiSystem : public EngineSystem {
public:
    /// Pixels a press must travel before it becomes a drag.
    static constexpr float kDragThreshold = 10;
    /// The interface size in percent (100, 125 or 150), read from the preferences every frame.
    static constexpr const char* kInterfaceSizeKey = "InterfaceSize";
    static constexpr int kInterfaceSizes[] = {100, 125, 150};
    /// The saved interface size, 100 for none or one not offered.
    [[nodiscard]] static int interfaceSizePercent();

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    [[nodiscard]] const char* systemName() const override { return "UiSystem"; }

    void pollInput() override;
    void endFrame() override;
    void sceneUnloading(Scene&) override;
    void shutdown() override;
    void report(nlohmann::json& out) const override;

    /// The pointer is over an element that blocks raycasts (set each frame by the system).
    [[nodiscard]] static bool isPointerOverUi();

    /// The topmost raycast target at a screen point on a `width` x `height` screen, or nullptr.
    [[nodiscard]] static SceneObject* raycast(Vec2 screen, int width, int height);

    /// Device-independent pixels to screen pixels (160 dpi is 1); read from the display when one exists.
    [[nodiscard]] static float pixelsPerDp();
    static void setPixelsPerDp(float ratio);

    /// The keyboard's and gamepad's focus.
    [[nodiscard]] UiFocus& focus() { return focus_; }

private:
    void deliver(SceneObject* start, unsigned kind);
    void send(SceneObject* target, unsigned kind);

    Engine& engine_;
    PointerEventData data_;
    Handle<SceneObject> hovered_, press_, click_, drag_;
    bool pressing_ = false;
    int textTrimCountdown_ = 0;
    int warnedSize_ = 0; // the unknown saved size last warned of
    UiFocus focus_;
};

} // namespace bq
