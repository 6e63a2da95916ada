/*
 * Shows a rating question over the game and reports the answer once. build lays out a dimmed
 * screen with a panel, five stars and a refusal button, whose listeners call choose. choose passes
 * 1 to 5, or 0 for the refusal, to the handler given to build and then destroys the object.
 */
#include "platform/services/ReviewDialog.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/locale/LocalizedString.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

BQ_COMPONENT(ReviewDialog) {}

namespace {

// Anchors are fractions of the parent's area, so {0, 0} to {1, 1} covers it.
SceneObject& place(SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 size = {0, 0}) {
    SceneObject& o = parent.scene().createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.sizeDelta = size;
    return o;
}

void caption(SceneObject& o, float size, Color color, std::string text) {
    Text& t = o.addComponent<Text>();
    t.fontSize = size;
    t.color = color;
    t.bestFit = true;
    t.minFontSize = 14;
    t.text = std::move(text);
}

} // namespace

void ReviewDialog::build(std::function<void(int)> closed) {
    closed_ = std::move(closed);
    Canvas& canvas = gameObject().addComponent<Canvas>();
    canvas.referenceResolution = {1280, 720};
    canvas.sortOrder = kSortOrder;
    SceneObject& dim = place(gameObject(), "Dim", {0, 0}, {1, 1});
    // Black at alpha 140 of 255, about 55 percent, so the game stays visible behind.
    dim.addComponent<Image>().color = {0, 0, 0, 140};
    SceneObject& panel = place(dim, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 300});
    Image& back = panel.addComponent<Image>();
    back.shape = ImageShape::Rounded;
    back.color = {250, 250, 250, 255};
    caption(place(panel, "Question", {0, 0.7f}, {1, 0.95f}, {-40, 0}), 34, {30, 30, 30, 255},
            LocalizedString{"Review", "question"}.getLocalizedString());
    for (int star = 1; star <= 5; ++star) {
        // Steps of 0.16 for stars 0.14 wide leave gaps of 0.02: star 1 starts at 0.1 and star 5
        // spans 0.74 to 0.88.
        const float x = 0.1f + 0.16f * static_cast<float>(star - 1);
        SceneObject& s = place(panel, "Star", {x, 0.35f}, {x + 0.14f, 0.65f});
        caption(s, 56, {240, 180, 30, 255}, "\u2605");
        // Needs the Text that caption has just added.
        s.getComponent<Text>()->raycastTarget = true;
        s.addComponent<Button>().addListener([this, star] { choose(star); });
    }
    SceneObject& later = place(panel, "NotNow", {0.3f, 0.05f}, {0.7f, 0.28f});
    caption(later, 28, {60, 110, 200, 255}, LocalizedString{"Review", "notNow"}.getLocalizedString());
    later.getComponent<Text>()->raycastTarget = true;
    later.addComponent<Button>().addListener([this] { choose(0); });
}

void ReviewDialog::choose(int stars) {
    // closed_ is emptied before the handler runs, so a second press or a re-entrant call cannot
    // report twice.
    if (closed_) std::exchange(closed_, nullptr)(stars);
    gameObject().destroy();
}

} // namespace bq
