/*
 * Shows a sprite at a given world point and switches it off on the frame the mouse button is
 * released. Both ways touch only the renderer's enabled state, so the same icon serves the next
 * touch.
 */
#include "game/ball/TouchIcon.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

BQ_COMPONENT(TouchIcon) { type.field("icon", &TouchIcon::icon).method("DestroyIcon", &TouchIcon::DestroyIcon); }

void TouchIcon::start() { ball = Handle<SceneObject>(Engine::current().findWithTag("ball")); }

void TouchIcon::update() {
    if (Input::getMouseButtonUp()) DestroyIcon();
}

void TouchIcon::DestroyIcon() {
    if (SpriteRenderer* s = icon.get()) s->setEnabled(false);
}

void TouchIcon::CreateIcon(Vec2 touchpos) {
    SpriteRenderer* s = icon.get();
    if (!s) return;
    s->setEnabled(true);
    s->transform().setPosition({touchpos.x, touchpos.y, 0});
}

} // namespace bq
