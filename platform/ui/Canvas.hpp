#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/render/RenderOverlay.hpp"
#include "platform/ui/UiRect.hpp"

namespace bq {

class CanvasGroup;
class Graphic;
class RectTransform;
class ScrollRect;

/// One interface element as a canvas walk sees it.
struct UiElement {
    SceneObject* object = nullptr;
    UiRect screen;            // pixels, origin top left
    float alpha = 1;          // the product of the canvas groups above
    bool interactable = true; // no group above forbids interaction
    bool blocksRaycasts = true;
    bool clipped = false; // inside a scroll view: only `clip` shows and takes the pointer
    UiRect clip;
    bool button = false;                // has a button (whose touch target has a minimum size)
    std::span<Graphic* const> graphics; // its graphics in component order, live or not
};

/// The root of an interface: draws its subtree over the world, scaled from a reference resolution.
///
/// With `scaleWithScreenSize`, a canvas unit is `screen / referenceResolution` pixels, blended in log
/// space between width (`matchWidthOrHeight` 0) and height (1), so one layout fits 2:1 phones and 4:3
/// tablets; anchored elements take up the difference. Canvases draw in `sortOrder` (higher on top).
///
/// The interface size (`setInterfaceSize`, 1 to 1.5) enlarges such a canvas's units, so text and
/// controls grow and anchored elements reflow; where a shown control or label would then run off the
/// screen, the canvas takes the largest size up to that at which everything shown fits (never below 1).
class Canvas : public Component, public RenderOverlay {
public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    bool scaleWithScreenSize = true;
    float scaleFactor = 1; // pixels per unit when not scaling with the screen
    int sortOrder = 0;

    ~Canvas() override;

    /// Pixels per canvas unit on a screen of `width` x `height` pixels.
    [[nodiscard]] float scaleFor(int width, int height) const;
    /// The canvas's size in canvas units on that screen.
    [[nodiscard]] Vec2 sizeFor(int width, int height) const;

    /// Every active element below the canvas in drawing order (parents first, children in order),
    /// laid out now. Valid until the next call; empty while the canvas is not live.
    [[nodiscard]] std::span<const UiElement> elements(int width, int height);

    [[nodiscard]] int overlayOrder() const override { return sortOrder; }
    void drawOverlay(SDL_Renderer& renderer, int screenWidth, int screenHeight) override;

    void onEnable() override;
    void onDisable() override;

    /// The live canvases, in no particular order.
    [[nodiscard]] static const std::vector<Canvas*>& all();

    /// The interface size asked for every canvas that scales with the screen (1 is 100 %).
    static void setInterfaceSize(float size);
    [[nodiscard]] static float interfaceSize();
    /// The interface size this canvas took at its last layout, after fitting what it shows.
    [[nodiscard]] float fittedInterfaceSize() const { return fit_; }

private:
    // What the element list was built from: which objects and components, and their flags.
    void sign(const SceneObject& object, std::vector<std::uint64_t>& out) const;
    void rebuild();
    void collect(const SceneObject& parent, int parentNode);
    void layout(int width, int height);
    /// Every shown control and label lies inside the screen, and inside its scroll view's viewport.
    [[nodiscard]] bool fits(int width, int height) const;

    struct Node {
        SceneObject* object = nullptr;
        RectTransform* rect = nullptr;
        CanvasGroup* group = nullptr;
        ScrollRect* scroll = nullptr;
        int parent = -1; // node index; -1 is the canvas
        std::uint32_t firstGraphic = 0, graphicCount = 0;
        bool button = false;
    };
    struct Inherited {
        UiRect rect; // canvas units
        float alpha = 1;
        bool interactable = true, blocksRaycasts = true, clipped = false;
        UiRect clip;
    };
    std::vector<Node> nodes_;
    std::vector<Graphic*> graphics_;
    std::vector<std::uint64_t> signature_, probe_;
    std::vector<UiElement> elements_;
    std::vector<Inherited> passed_; // what each node hands its children
    CanvasGroup* rootGroup_ = nullptr;
    float fit_ = 1; // the interface size in use
};

} // namespace bq
