/*
 * Keeps a target scroll value and eases the scroll bar towards the page whose window contains it.
 * Drags, the mouse wheel, keys and the two buttons change only that target, `scrollPos`, and pass
 * it to the stage manager. `update` handles a drag first, then wheel and keys, and finally moves
 * the bar and refreshes the indicators and background. While a finger holds the view, the last two
 * steps are skipped.
 */
#include "game/ui/UISlider.hpp"

#include <cmath>

#include "game/common/PrefsKeys.hpp"
#include "game/ui/StageTransitionMgr.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/MenuInput.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ScrollBar.hpp"
#include "platform/ui/ScrollRect.hpp"

namespace bq {

struct UISliderFields {
    static void describe(TypeBuilder<UISlider>& type) {
        type.field("scrollbar", &UISlider::scrollbar)
            .field("Navimage", &UISlider::Navimage)
            .field("SpriteBK", &UISlider::SpriteBK)
            .field("mainBK", &UISlider::mainBK)
            .field("stageTransitionMgr", &UISlider::stageTransitionMgr)
            .field("scrollView", &UISlider::scrollView)
            .field("swipeTurn", &UISlider::swipeTurn)
            .method("nextButton", &UISlider::nextButton)
            .method("backButton", &UISlider::backButton);
    }
};

BQ_COMPONENT(UISlider) { UISliderFields::describe(type); }

namespace {
// Applied per frame, not per second: from 0 towards 0.5 the bar goes to 0.125, then about 0.219,
// with steps that keep shrinking.
constexpr float kPull = 0.25f; // share of the remaining distance the bar moves each frame
// Half the bar's range. This matches the 1 / (n - 1) spacing used in `update` when the object has
// three children, so the two must be kept in step.
constexpr float kPageStep = 0.5f;
} // namespace

// Without a bar the target stands in for the position, so the buttons still step from a defined
// value.
float UISlider::barValue() const {
    const ScrollBar* bar = scrollbar ? scrollbar->getComponent<ScrollBar>() : nullptr;
    return bar ? bar->value() : scrollPos;
}

// Opens on the page of the player's progress: 27 gives the first page, 28 and 55 the second, 56
// the third. `page_` is set here too, so `page()` is right before the first update.
void UISlider::start() {
    const int reached = Engine::current().prefs().getInt(PrefsKeys::levelReached, 0);
    scrollPos = reached < 28 ? 0.0f : reached < 56 ? 0.5f : 1.0f;
    page_ = static_cast<int>(std::lround(scrollPos / kPageStep));
    if (StageTransitionMgr* stages = stageTransitionMgr.get()) stages->SwitchPage(scrollPos, false);
}

void UISlider::update() {
    ScrollBar* bar = scrollbar ? scrollbar->getComponent<ScrollBar>() : nullptr;
    if (!bar) {
        if (!barReported_)
            Log::error("UISlider on \"", gameObject().name(), "\": field \"scrollbar\" has no ScrollBar");
        barReported_ = true;
        return;
    }
    // While a finger holds the pages they follow it; the snap comes at the release.
    const ScrollRect* view = scrollView.get();
    const bool held = view && view->isDragging();
    // The start is stored on the first held frame and the release handled on the first free one.
    // Both tests need the previous frame's `dragging_`, so it is updated after them.
    if (held && !dragging_) dragFrom_ = bar->value();
    if (!held && dragging_) afterDrag(bar->value());
    dragging_ = held;
    // Pulling the bar now would work against the finger.
    if (held) return;
    // The mouse wheel turns a page per notch, down or right towards the later stages; the shoulder
    // buttons and Page Up / Page Down turn one too.
    using Command = MenuInput::Command;
    const int keys = int{MenuInput::pressed(Command::PageNext)} - int{MenuInput::pressed(Command::PagePrevious)};
    if (const Vec2 w = Input::mouseScrollDelta(); w.x != 0 || w.y != 0 || keys != 0) {
        // The wheel outranks the keys: a notch of (0, -1) gives 1 and turns forward whatever keys
        // are pressed. Keys decide when x and y are equal, as they are with a still wheel.
        const float turn = (w.x - w.y) > 0 || (w.x == w.y && keys > 0) ? kPageStep : -kPageStep;
        // Counting from the target rather than the moving bar lets quick notches add up: two from
        // 0 reach 1 even if the bar has hardly moved. Rounding brings a target left between pages
        // by a button back onto the grid.
        const float from = std::round(scrollPos / kPageStep) * kPageStep;
        goTo(std::fmin(1.0f, std::fmax(0.0f, from + turn)));
    }

    const int n = gameObject().childCount();
    // A single page would make the spacing below divide by zero.
    if (n < 2) return;
    const float step = 1.0f / static_cast<float>(n - 1);
    pos.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        pos[static_cast<std::size_t>(i)] = step * static_cast<float>(i);
    for (int i = 0; i < n; ++i) {
        const float p = pos[static_cast<std::size_t>(i)];
        // Both bounds are strict, so a target exactly between two pages, or beyond the outer
        // windows, matches nothing. The bar, indicators and `page_` then stay as they were.
        if (!(scrollPos > p - step / 2 && scrollPos < p + step / 2)) continue;
        page_ = i;
        bar->setValue(bar->value() + (p - bar->value()) * kPull);
        for (std::size_t j = 0; j < Navimage.size(); ++j)
            if (SceneObject* dot = Navimage[j].get()) dot->setActive(static_cast<int>(j) == i);
        Image* bk = mainBK ? mainBK->getComponent<Image>() : nullptr;
        // A page with no entry in `SpriteBK` keeps the previous background.
        if (bk && static_cast<std::size_t>(i) < SpriteBK.size()) bk->setSprite(SpriteBK[static_cast<std::size_t>(i)]);
    }
}

// With `swipeTurn` at 0.02, a drag from 0.5 released at 0.53 rounds back to 0.5 but has moved
// 0.03, so it goes to 1. Released at 0.51 it returns to 0.5. The clamp holds a swipe past either
// end on the outer page.
void UISlider::afterDrag(float released) {
    // The nearest page, unless the release was a swipe away from the page it began on.
    float to = std::round(released / kPageStep) * kPageStep;
    const float from = std::round(dragFrom_ / kPageStep) * kPageStep;
    if (to == from && std::fabs(released - dragFrom_) >= swipeTurn)
        to = from + (released > dragFrom_ ? kPageStep : -kPageStep);
    goTo(std::fmin(1.0f, std::fmax(0.0f, to)));
}

// Stores the value as given; callers clamp it to 0 .. 1 first.
void UISlider::goTo(float value) {
    scrollPos = value;
    if (StageTransitionMgr* stages = stageTransitionMgr.get()) stages->SwitchPage(scrollPos, false);
}

// Steps from the bar's present position and does not clamp. From 0.5 the target is 1 and the flag
// is false; from 1 it is 1.5, which passes true to `SwitchPage` and lies outside the last page's
// window when there are three pages.
void UISlider::nextButton() {
    scrollPos = barValue() + kPageStep;
    if (StageTransitionMgr* stages = stageTransitionMgr.get()) stages->SwitchPage(scrollPos, scrollPos >= 1.4f);
    // A page turn is no fault: an information line keeps the run's error count meaningful.
    Log::debug("UISlider: scroll position ", scrollPos);
}

// Also starts from the bar, so with a bar present, repeated presses at the first page give about
// -0.5 again instead of running further down.
void UISlider::backButton() {
    scrollPos = barValue() - kPageStep;
    if (StageTransitionMgr* stages = stageTransitionMgr.get()) stages->SwitchPage(scrollPos, false);
    Log::debug("UISlider: scroll position ", scrollPos);
}

} // namespace bq
