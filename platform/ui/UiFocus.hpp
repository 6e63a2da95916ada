#pragma once
#include <vector>

#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/RenderOverlay.hpp"
#include "platform/ui/UiRect.hpp"

namespace bq {

class Button;
class Canvas;

/// The keyboard's and gamepad's way through the interface: one focused button, moved by
/// `MenuInput`'s directions to the nearest button that way and pressed by its submit, with a ring
/// drawn round it over every canvas. Only buttons a pointer could press take the focus: shown,
/// interactable, focusable, on screen and not covered. A panel that is up covers what lies beneath
/// with its backdrop, so it keeps the focus until it goes; the focus then returns to the button it
/// left. The ring shows from the first menu key and hides when the pointer moves or presses.
class UiFocus : public RenderOverlay {
public:
    UiFocus();
    ~UiFocus() override;
    UiFocus(const UiFocus&) = delete;
    UiFocus& operator=(const UiFocus&) = delete;

    /// Once a frame, after the pointer's events, on a `width` x `height` screen.
    void update(int width, int height);
    void clear();

    /// The focused button's object, or nullptr; it is kept while the ring is hidden.
    [[nodiscard]] SceneObject* focused() const { return focused_.get(); }
    [[nodiscard]] bool visible() const { return visible_ && focused_.get() != nullptr; }
    /// The buttons that can take the focus now, in drawing order (valid until the next call).
    [[nodiscard]] const std::vector<SceneObject*>& reachable(int width, int height);

    [[nodiscard]] int overlayOrder() const override { return 1 << 20; } // over every canvas
    void drawOverlay(SDL_Renderer& renderer, int screenWidth, int screenHeight) override;

private:
    struct Candidate {
        SceneObject* object = nullptr;
        Button* button = nullptr;
        UiRect rect; // screen pixels, the part that shows
    };
    void collect(int width, int height);
    const Candidate* find(const SceneObject* object) const;
    SceneObject* choose();
    SceneObject* nearest(const Candidate& from, Vec2 direction) const;

    std::vector<Canvas*> canvases_;
    std::vector<Candidate> candidates_;
    std::vector<SceneObject*> reachable_;
    std::vector<Handle<SceneObject>> left_; // buttons a panel covered while they had the focus
    Handle<SceneObject> focused_;
    UiRect ring_;
    bool visible_ = false;
};

} // namespace bq
