#include "platform/ui/Canvas.hpp"

#include <cmath>

#include <SDL.h>

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"

namespace bq {

BQ_COMPONENT(Canvas) {
    type.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
        .field("scaleFactor", &Canvas::scaleFactor)
        .field("sortOrder", &Canvas::sortOrder);
}

namespace {
std::vector<Canvas*>& liveCanvases() {
    static std::vector<Canvas*> list;
    return list;
}

struct WalkState {
    UiRect rect; // canvas units
    float alpha = 1;
    bool interactable = true, blocksRaycasts = true, clipped = false;
    UiRect clip;
};

void walkChildren(const SceneObject& parent, const WalkState& state, float scale, float screenH,
                  const std::function<void(const UiElement&)>& visit) {
    for (SceneObject* child : parent.children()) {
        if (!child->activeSelf() || child->isDestroying()) continue;
        if (child->getComponent<Canvas>()) continue; // a nested canvas draws itself
        WalkState s = state;
        if (auto* rt = child->getComponent<RectTransform>()) s.rect = rt->rectIn(state.rect);
        if (auto* g = child->getComponent<CanvasGroup>(); g && g->enabled()) {
            if (g->ignoreParentGroups) {
                s.alpha = g->groupAlpha;
                s.interactable = g->interactable;
                s.blocksRaycasts = g->blocksRaycasts;
            } else {
                s.alpha *= g->groupAlpha;
                s.interactable = s.interactable && g->interactable;
                s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            }
        }
        UiElement e{child,
                    {s.rect.x * scale, screenH - (s.rect.y + s.rect.h) * scale, s.rect.w * scale, s.rect.h * scale},
                    s.alpha, s.interactable, s.blocksRaycasts, s.clipped, s.clip};
        visit(e);
        if (auto* scroll = child->getComponent<ScrollRect>(); scroll && scroll->enabled()) {
            s.clip = s.clipped ? s.clip.intersect(e.screen) : e.screen;
            s.clipped = true;
        }
        walkChildren(*child, s, scale, screenH, visit);
    }
}

SDL_Rect pixelRect(const UiRect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace

const std::vector<Canvas*>& Canvas::all() { return liveCanvases(); }

// However it goes, a canvas never stays in the list it was raycast from.
Canvas::~Canvas() { std::erase(liveCanvases(), this); }

void Canvas::onEnable() {
    liveCanvases().push_back(this);
    RenderOverlay::add(*this);
}

void Canvas::onDisable() {
    std::erase(liveCanvases(), this);
    RenderOverlay::remove(*this);
}

float Canvas::scaleFor(int width, int height) const {
    if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) return scaleFactor;
    const float logW = std::log2(static_cast<float>(width) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(height) / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::sizeFor(int width, int height) const {
    const float s = scaleFor(width, height);
    return {static_cast<float>(width) / s, static_cast<float>(height) / s};
}

void Canvas::walk(int width, int height, const std::function<void(const UiElement&)>& visit) const {
    if (!isActiveAndEnabled()) return;
    const float scale = scaleFor(width, height);
    const Vec2 size = sizeFor(width, height);
    WalkState root;
    root.rect = {0, 0, size.x, size.y};
    if (auto* g = gameObject().getComponent<CanvasGroup>(); g && g->enabled()) {
        root.alpha = g->groupAlpha;
        root.interactable = g->interactable;
        root.blocksRaycasts = g->blocksRaycasts;
    }
    walkChildren(gameObject(), root, scale, static_cast<float>(height), visit);
}

void Canvas::drawOverlay(SDL_Renderer& renderer, int screenWidth, int screenHeight) {
    SDL_BlendMode previous = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(&renderer, &previous);
    SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_BLEND);
    const UiDrawContext ctx{renderer, scaleFor(screenWidth, screenHeight), screenWidth, screenHeight};
    bool clipping = false;
    UiRect currentClip;
    walk(screenWidth, screenHeight, [&](const UiElement& e) {
        if (e.alpha <= 0) return;
        if (e.clipped != clipping || (e.clipped && !(e.clip == currentClip))) {
            if (e.clipped) {
                const SDL_Rect r = pixelRect(e.clip);
                SDL_RenderSetClipRect(&renderer, &r);
            } else {
                SDL_RenderSetClipRect(&renderer, nullptr);
            }
            clipping = e.clipped;
            currentClip = e.clip;
        }
        if (e.clipped && (e.clip.w <= 0 || e.clip.h <= 0)) return;
        for (const auto& c : e.object->components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
                g->drawGraphic(ctx, e.screen, e.alpha);
    });
    if (clipping) SDL_RenderSetClipRect(&renderer, nullptr);
    SDL_SetRenderDrawBlendMode(&renderer, previous);
}

} // namespace bq
