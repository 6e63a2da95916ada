/*
 * Builds the rating dialog as a tree of scene objects under its own object and reports one answer.
 * build lays out a dimmed full-screen layer, a framed board, the texts, five star buttons and a
 * decline button. Each button's listener ends in choose, which hands the number to the stored
 * handler and then destroys the dialog. The listeners capture this, so they count on the component
 * living as long as its buttons.
 */
#include "platform/services/ReviewDialog.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/locale/LocalizedString.hpp"
#include "platform/services/HouseArt.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

BQ_COMPONENT(ReviewDialog) {}

namespace {

// Anchors are fractions of the parent and size is added to the span between them: {0, 0} to {1, 1}
// with {-36, -36} in the 760 by 470 panel gives a 724 by 434 board. With equal anchors, size is
// the whole extent.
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
    dim.addComponent<Image>().color = {0, 0, 0, 140};
    // A wooden frame round a board, as the level's panels have it, with the game's art on top.
    SceneObject& panel = place(dim, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 470});
    HouseArt::fill(panel, {94, 58, 30, 255}, static_cast<int>(ImageShape::Rounded), 40);
    HouseArt::fill(place(panel, "Wood", {0, 0}, {1, 1}, {-16, -16}), {168, 110, 58, 255},
                   static_cast<int>(ImageShape::Rounded), 34);
    SceneObject& board = place(panel, "Board", {0, 0}, {1, 1}, {-36, -36});
    HouseArt::fill(board, {43, 61, 38, 255}, static_cast<int>(ImageShape::Rounded), 26);
    // The height passed must follow the anchors and the panel: 0.7 to 0.96 is 0.26 of a board 470
    // - 36 = 434 high, about 113.
    HouseArt::forest(place(board, "Art", {0.03f, 0.7f}, {0.97f, 0.96f}), 0.26f * (470 - 36));
    caption(place(board, "Question", {0, 0.58f}, {1, 0.7f}, {-40, 0}), 34, {255, 215, 94, 255},
            LocalizedString{"Review", "question"}.getLocalizedString());
    caption(place(board, "Hint", {0, 0.25f}, {1, 0.35f}, {-40, 0}), 24, {214, 230, 200, 255},
            LocalizedString{"Review", "tapStar"}.getLocalizedString());
    // The stars hold the dialog's middle, where a tap lands first.
    for (int star = 1; star <= 5; ++star) {
        // Each star is 0.14 wide with a gap of 0.02: star 1 spans 0.1 to 0.24 and star 5 spans
        // 0.74 to 0.88.
        const float x = 0.1f + 0.16f * static_cast<float>(star - 1);
        SceneObject& s = place(board, "Star", {x, 0.36f}, {x + 0.14f, 0.58f});
        caption(s, 60, {255, 210, 63, 255}, "\u2605");
        s.getComponent<Text>()->raycastTarget = true;
        s.addComponent<Button>().addListener([this, star] { choose(star); });
    }
    SceneObject& later = place(board, "NotNow", {0.32f, 0.04f}, {0.68f, 0.2f});
    HouseArt::fill(later, {94, 58, 30, 255}, static_cast<int>(ImageShape::Rounded), 20);
    // The Image is the one HouseArt::fill put on this object, so fill has to come first.
    later.getComponent<Image>()->raycastTarget = true;
    caption(place(later, "Label", {0, 0}, {1, 1}, {-20, -6}), 26, {255, 248, 230, 255},
            LocalizedString{"Review", "notNow"}.getLocalizedString());
    later.addComponent<Button>().addListener([this] { choose(0); });
}

void ReviewDialog::choose(int stars) {
    // The handler is emptied before it is called, so a second choose, even from inside the
    // handler, reports nothing.
    if (closed_) std::exchange(closed_, nullptr)(stars);
    gameObject().destroy();
}

} // namespace bq
