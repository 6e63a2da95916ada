/*
 * Projects a world point through the main camera and turns the pixel into an anchoredPosition on
 * the parent canvas, using the canvas scale and the rect's own anchors and pivot.
 */
#include "platform/ui/WorldAnchor.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace bq {

BQ_COMPONENT(WorldAnchor) { type.field("worldPoint", &WorldAnchor::worldPoint); }

void WorldAnchor::lateUpdate() {
    const Camera* camera = Camera::main();
    auto* rect = gameObject().getComponent<RectTransform>();
    const SceneObject* parent = gameObject().parent();
    const Canvas* canvas = parent ? parent->getComponent<Canvas>() : nullptr;
    // Without any one of these the element stays where it was last put.
    if (!camera || !rect || !canvas) return;
    const Engine& engine = Engine::current();
    const int width = engine.screenWidth(), height = engine.screenHeight();
    const float scale = canvas->scaleFor(width, height);
    if (scale <= 0) return;
    const Vec2 pixel = camera->worldToScreenPoint(worldPoint).xy();
    // Canvas units run up from the bottom left; screen pixels down from the top left.
    const Vec2 onCanvas{pixel.x / scale, (static_cast<float>(height) - pixel.y) / scale};
    const Vec2 size = canvas->sizeFor(width, height);
    // The point anchoredPosition is measured from: anchors 0.25 and 0.75 with pivot 0.5 on a
    // canvas 800 units wide give 400, so a target at 500 sets x to 100.
    const Vec2 anchor{(rect->anchorMin.x + (rect->anchorMax.x - rect->anchorMin.x) * rect->pivot.x) * size.x,
                      (rect->anchorMin.y + (rect->anchorMax.y - rect->anchorMin.y) * rect->pivot.y) * size.y};
    rect->anchoredPosition = onCanvas - anchor;
}

} // namespace bq
