#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class ScrollRect;
class StageTransitionMgr;

/// Scrolls between the stage pages (the children of its object): every frame the scroll bar
/// moves a quarter of the way to the chosen page, whose indicator and background light up.
/// A drag or swipe on the page view moves the pages with the finger and, on release, picks the
/// nearest page or the next one in the swipe's direction. A notch of the mouse wheel turns a page.
class UISlider : public Component {
public:
    Handle<SceneObject> scrollbar;             // carries the ScrollBar, 0 to 1
    std::vector<Handle<SceneObject>> Navimage; // the page indicators
    std::vector<std::string> SpriteBK;         // the background sprite of each page
    Handle<SceneObject> mainBK;                // carries the background's Image
    Handle<StageTransitionMgr> stageTransitionMgr;
    /// The page view the player drags; the pages follow the finger while it is held.
    Handle<ScrollRect> scrollView;
    /// A release this far (in scroll value) from where the drag began turns the page.
    float swipeTurn = 0.02f;

    void nextButton();
    void backButton();
    /// The page whose window holds the target scroll value, or the last one that did.
    [[nodiscard]] int page() const { return page_; }
    [[nodiscard]] float target() const { return scrollPos; }

    void start() override;
    void update() override;

private:
    float barValue() const;
    void goTo(float value);
    void afterDrag(float released);

    float scrollPos = 0;
    std::vector<float> pos;
    int page_ = 0;
    bool dragging_ = false;
    float dragFrom_ = 0;
    bool barReported_ = false;
};

} // namespace bq
