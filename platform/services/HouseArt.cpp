/*
 * Builds a forest picture and a push button out of plain interface shapes, with no image files.
 * Each element is made by place, which sets its rectangle, and most are then coloured by fill; dot
 * and tree combine the two for circles and trees. Positions are fractions of the parent while
 * sizes of round parts are canvas units, so forest works out one scale factor and passes it down.
 * Parts are created from back to front, so the order of the calls is part of the picture.
 */
#include "platform/services/HouseArt.hpp"

#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace bq::HouseArt {

// With both anchors at one point, sizeDelta is the element's whole size; with anchors apart it is
// added to the stretched size, so negative values inset it. The pivot is the centre, so position
// moves the middle of the element.
SceneObject& place(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta,
                   Vec2 position) {
    SceneObject& o = parent.scene().createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = sizeDelta;
    rt.anchoredPosition = position;
    return o;
}

// Takes the shape as an int so that the header needs no ImageShape. Turning raycastTarget off
// keeps decoration from taking touches meant for what lies under it.
void fill(SceneObject& o, Color color, int shape, float cornerRadius) {
    Image& image = o.addComponent<Image>();
    image.color = color;
    image.shape = static_cast<ImageShape>(shape);
    image.cornerRadius = cornerRadius;
    image.raycastTarget = false;
}

namespace {

constexpr int kRounded = static_cast<int>(ImageShape::Rounded);
constexpr int kCircle = static_cast<int>(ImageShape::Circle);

// Both anchors sit on the same point and the size is in canvas units, so a dot stays round
// whatever the proportions of its parent.
void dot(SceneObject& parent, const char* name, Vec2 at, float size, Color color) {
    fill(place(parent, name, at, at, {size, size}), color, kCircle);
}

// The trunk is measured in fractions of the parent and the crowns in canvas units. For height 0.5,
// ground 0.28 and k 1, the trunk ends at 0.505 and the 130-unit crown is centred at 0.555, so it
// covers the trunk's top.
void tree(SceneObject& parent, float x, float ground, float height, float k) {
    fill(place(parent, "Trunk", {x - 0.008f, ground}, {x + 0.008f, ground + height * 0.45f}), {110, 70, 38, 255});
    dot(parent, "Crown", {x, ground + height * 0.55f}, height * 260 * k, {52, 122, 58, 255});
    dot(parent, "CrownLight", {x - 0.012f, ground + height * 0.62f}, height * 150 * k, {78, 156, 70, 255});
}

} // namespace

void forest(SceneObject& parent, float height) {
    // The shapes are drawn for an art 380 units high and scaled with it.
    const float k = height / 380;
    SceneObject& art = place(parent, "Forest", {0, 0}, {1, 1});
    fill(art, {126, 196, 238, 255});
    // Lighter sky near the horizon, as the stage's morning backdrop has it.
    fill(place(art, "Haze", {0, 0.3f}, {1, 0.62f}), {178, 222, 244, 255});
    dot(art, "Sun", {0.84f, 0.8f}, 110 * k, {255, 226, 122, 255});
    dot(art, "Cloud", {0.2f, 0.82f}, 70 * k, {250, 252, 255, 255});
    dot(art, "Cloud", {0.25f, 0.85f}, 90 * k, {250, 252, 255, 255});
    dot(art, "Cloud", {0.3f, 0.82f}, 64 * k, {250, 252, 255, 255});
    // Far hills, then the island's grass with its earth below.
    // Each hill's foot stays above the art's lower edge: a shape is not cut to its parent.
    dot(art, "Hill", {0.16f, 0.36f}, 190 * k, {120, 178, 112, 255});
    dot(art, "Hill", {0.36f, 0.34f}, 150 * k, {104, 166, 98, 255});
    dot(art, "Hill", {0.62f, 0.36f}, 200 * k, {120, 178, 112, 255});
    dot(art, "Hill", {0.86f, 0.34f}, 150 * k, {104, 166, 98, 255});
    // Earth reaches 0.24 and grass starts at 0.2; the overlap leaves no gap between them. The
    // light strip then covers the grass's top edge.
    fill(place(art, "Earth", {0, 0}, {1, 0.24f}), {122, 84, 52, 255});
    fill(place(art, "Grass", {0, 0.2f}, {1, 0.3f}), {86, 168, 72, 255});
    fill(place(art, "GrassLight", {0, 0.27f}, {1, 0.3f}), {128, 200, 92, 255});
    for (int i = 0; i < 6; ++i)
        dot(art, "Stone", {0.08f + 0.17f * i, 0.1f + 0.04f * (i % 2)}, 18 * k, {150, 112, 78, 255});
    // Trees stand at 0.28, just under the grass's top at 0.3, so that no trunk seems to float.
    tree(art, 0.07f, 0.28f, 0.5f, k);
    tree(art, 0.93f, 0.28f, 0.42f, k);
    tree(art, 0.78f, 0.28f, 0.3f, k);
    // The ball's flight: a dotted trail rising to the ball, which heads for a bird.
    for (int i = 0; i < 6; ++i) {
        // t runs from 0 to 5/6 and never reaches 1, so the trail stops short of the ball: the last
        // dot is at about (0.45, 0.67), the ball at (0.53, 0.66). The t * (2 - t) term makes the
        // climb flatten out, and the dots grow from 10 to 20 units.
        const float t = static_cast<float>(i) / 6;
        dot(art, "Trail", {0.2f + 0.3f * t, 0.32f + 0.36f * t * (2 - t)}, (10 + 2.0f * i) * k, {255, 255, 255, 200});
    }
    dot(art, "Ball", {0.53f, 0.66f}, 70 * k, {240, 138, 36, 255});
    dot(art, "Shine", {0.525f, 0.685f}, 20 * k, {255, 214, 160, 255});
    // The bird has a box of its own, so its parts are placed in fractions of that box and moving
    // the box moves them all.
    SceneObject& bird = place(art, "Bird", {0.68f, 0.6f}, {0.68f, 0.6f}, {110 * k, 90 * k});
    dot(bird, "Glow", {0.5f, 0.5f}, 130 * k, {255, 243, 160, 90});
    dot(bird, "WingBack", {0.28f, 0.62f}, 46 * k, {143, 208, 255, 255});
    dot(bird, "Body", {0.5f, 0.5f}, 72 * k, {79, 179, 255, 255});
    dot(bird, "Wing", {0.42f, 0.45f}, 38 * k, {143, 208, 255, 255});
    dot(bird, "Eye", {0.66f, 0.64f}, 18 * k, {255, 255, 255, 255});
    dot(bird, "Pupil", {0.68f, 0.64f}, 8 * k, {30, 30, 40, 255});
    fill(place(bird, "Beak", {0.84f, 0.5f}, {0.84f, 0.5f}, {24 * k, 14 * k}), {255, 179, 71, 255}, kRounded, 6);
}

SceneObject& callToAction(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                          const std::string& label) {
    SceneObject& button = place(parent, name, anchorMin, anchorMax);
    // The rim is added directly, not through fill, which would switch off its raycastTarget and
    // leave the button with nothing to touch.
    Image& rim = button.addComponent<Image>();
    rim.shape = ImageShape::Rounded;
    rim.cornerRadius = 30;
    rim.color = {30, 84, 34, 255};
    button.addComponent<Button>();
    // Ten units less in each direction leaves a rim of five units showing on every side.
    fill(place(button, "Face", {0, 0}, {1, 1}, {-10, -10}), {67, 160, 71, 255}, kRounded, 26);
    fill(place(button, "Gloss", {0.06f, 0.6f}, {0.94f, 0.88f}), {255, 255, 255, 40}, kRounded, 14);
    Text& t = place(button, "Label", {0, 0}, {1, 1}, {-36, -12}).addComponent<Text>();
    t.fontSize = 40;
    t.color = {255, 255, 255, 255};
    // A long label shrinks, down to size 16, to stay on its single line.
    t.bestFit = true;
    t.minFontSize = 16;
    t.wrap = false;
    t.text = label;
    return button;
}

} // namespace bq::HouseArt
