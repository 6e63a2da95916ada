/*
 * Sets the camera's zoom and the scale of three lists of objects from the screen's size in pixels.
 * `start()` fits once, and `lateUpdate()` fits again only when the size differs from the last one
 * fitted.
 */
#include "game/camera/AutoScale.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Camera.hpp"

namespace bq {

BQ_COMPONENT(AutoScale) {
    type.field("cam", &AutoScale::cam)
        .field("toScale", &AutoScale::toScale)
        .field("toScaleW", &AutoScale::toScaleW)
        .field("toScaleH", &AutoScale::toScaleH);
}

void AutoScale::start() { fit(Engine::current().screenWidth(), Engine::current().screenHeight()); }

void AutoScale::lateUpdate() {
    const Engine& e = Engine::current();
    if (e.screenWidth() != fittedWidth_ || e.screenHeight() != fittedHeight_) fit(e.screenWidth(), e.screenHeight());
}

void AutoScale::fit(int screenWidth, int screenHeight) {
    // Remembered before anything else, so an unset camera is logged once per screen size and not
    // every frame.
    fittedWidth_ = screenWidth;
    fittedHeight_ = screenHeight;
    const auto width = static_cast<float>(screenWidth);
    const auto height = static_cast<float>(screenHeight);
    Log::debug("(", width, ", ", height, ")");
    const float h = height / kReferenceHeight;
    const float w = width / kReferenceWidth;
    // At 1920 x 1080, h is about 0.70 and w about 0.94, so m is 0.94; the aspect of 1.78 picks the
    // wide size.
    const float m = std::max(h, w);
    if (Camera* c = cam.get())
        c->orthographicSize = height > 0 && width / height > 1.75f ? kWideSize : kNarrowSize;
    else
        Log::error("AutoScale on \"", gameObject().name(), "\": field \"cam\" is not set");
    // The scale is replaced, not multiplied, so repeated fits do not add up.
    const auto scaleAll = [](const std::vector<Handle<SceneObject>>& list, float s) {
        for (const Handle<SceneObject>& o : list)
            if (SceneObject* object = o.get()) object->transform().setLocalScale({s, s, s});
    };
    scaleAll(toScale, m);
    scaleAll(toScaleH, h);
    scaleAll(toScaleW, w);
}

} // namespace bq
