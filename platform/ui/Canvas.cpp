/*
 * Turns the objects below a canvas into a flat list of elements, each with a screen rect, alpha
 * and clip, and draws their graphics from it. elements() is the way in: it signs the tree,
 * rebuilds the cached nodes when the signature differs, then lays them out on every call, at a
 * smaller interface size if something would not fit. Nodes, elements and inherited state are
 * parallel arrays in walk order, and each element's span points into the canvas's own graphics
 * array. drawOverlay() goes through elements() too, so it draws from a fresh layout.
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"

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

float askedInterfaceSize = 1;

// Generation in the high half, index in the low: an object that takes over an index under a new
// generation gets another key.
std::uint64_t key(const Object& o) { return (std::uint64_t{o.id().generation} << 32) | o.id().index; }

// Rounds outwards so that a partly covered pixel stays inside the clip: x 10.4 with width 5.2 ends
// at 15.6 and gives x 10, width 6.
SDL_Rect pixelRect(const UiRect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace

const std::vector<Canvas*>& Canvas::all() { return liveCanvases(); }

// One value for all canvases; a canvas that scales with the screen picks it up at its next
// elements() call.
void Canvas::setInterfaceSize(float size) { askedInterfaceSize = std::clamp(size, 1.0f, 2.0f); }
float Canvas::interfaceSize() { return askedInterfaceSize; }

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
    // A scale of 0 or less would divide every layout by it.
    if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Blending logarithms lets opposite ratios cancel: twice the reference width at half its
    // height, matched at 0.5, gives 2^0 = 1, where a plain average would give 1.25. fit_ comes in
    // as a factor here, so sizeFor() shrinks as the interface size grows.
    const float logW = std::log2(static_cast<float>(width) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(height) / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * m) * fit_;
}

Vec2 Canvas::sizeFor(int width, int height) const {
    const float s = scaleFor(width, height);
    return {static_cast<float>(width) / s, static_cast<float>(height) / s};
}

// The ids and flags of every object and component the element list depends on, in walk order:
// when these match the last build, the cached roles (rect, group, scroll, graphics) still hold.
void Canvas::sign(const SceneObject& object, std::vector<std::uint64_t>& out) const {
    // Components' enabled flags are not part of the signature, so layout() and the drawing loop
    // have to test them anew each time.
    const bool open = object.activeSelf() && !object.isDestroying();
    out.push_back(key(object));
    out.push_back((object.components().size() << 8) | (open ? 1u : 0u));
    for (const auto& c : object.components())
        out.push_back(key(*c) ^ (c->isDestroying() ? 1u << 31 : 0u));
    // A closed object hides its subtree, so changes in there cause no rebuild. The canvas's own
    // object is walked even when closed, as collect() does not test it either.
    if (!open && &object != &gameObject()) return;
    // The count marks where one object's children end, so a move to another parent shows even if
    // the walk order stays the same.
    out.push_back(object.children().size());
    for (const SceneObject* child : object.children())
        sign(*child, out);
}

void Canvas::collect(const SceneObject& parent, int parentNode) {
    for (SceneObject* child : parent.children()) {
        if (!child->activeSelf() || child->isDestroying()) continue;
        if (child->getComponent<Canvas>()) continue; // a nested canvas draws itself
        Node n;
        n.object = child;
        n.parent = parentNode;
        n.rect = child->getComponent<RectTransform>();
        n.group = child->getComponent<CanvasGroup>();
        n.scroll = child->getComponent<ScrollRect>();
        n.button = child->getComponent<Button>() != nullptr;
        n.firstGraphic = static_cast<std::uint32_t>(graphics_.size());
        // Gathered before going down to the children, so a node's graphics lie side by side and a
        // first index plus a count describes them.
        for (const auto& c : child->components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !c->isDestroying()) graphics_.push_back(g);
        n.graphicCount = static_cast<std::uint32_t>(graphics_.size()) - n.firstGraphic;
        nodes_.push_back(n);
        // The node is already in the list, so its index is the last one and its children get
        // higher indices, which layout() relies on.
        collect(*child, static_cast<int>(nodes_.size()) - 1);
    }
}

void Canvas::rebuild() {
    nodes_.clear();
    graphics_.clear();
    rootGroup_ = gameObject().getComponent<CanvasGroup>();
    collect(gameObject(), -1);
    elements_.resize(nodes_.size());
    passed_.resize(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        elements_[i].object = n.object;
        elements_[i].button = n.button;
        // Spans can only be made now: graphics_ may have moved its storage while collect() was
        // adding to it.
        elements_[i].graphics = std::span<Graphic* const>(graphics_.data() + n.firstGraphic, n.graphicCount);
    }
}

std::span<const UiElement> Canvas::elements(int width, int height) {
    if (!isActiveAndEnabled()) return {};
    probe_.clear();
    sign(gameObject(), probe_);
    if (probe_ != signature_) {
        // Swapped rather than copied: the old signature's storage becomes the scratch buffer of
        // the next call.
        signature_.swap(probe_);
        rebuild();
    }
    // Starts from the asked size each time, so a canvas that had to shrink grows back once its
    // content allows it.
    fit_ = scaleWithScreenSize ? askedInterfaceSize : 1.0f;
    layout(width, height);
    if (fit_ > 1 && !fits(width, height)) {
        // The largest size that fits, to within a few hundredths; 100 % is taken to fit.
        float lo = 1, hi = fit_;
        // Halves the range at each step: an asked 1.5 tries 1.25, then 1.375 if that fits or 1.125
        // if not, and six steps leave a gap of 0.5 / 64. lo only moves to sizes that fitted.
        for (int step = 0; step < 6; ++step) {
            fit_ = (lo + hi) * 0.5f;
            layout(width, height);
            (fits(width, height) ? lo : hi) = fit_;
        }
        fit_ = lo;
        // The last step may have laid out a size that did not fit, so the elements are laid out
        // again at lo.
        layout(width, height);
    }
    return elements_;
}

bool Canvas::fits(int width, int height) const {
    const float halfW = static_cast<float>(width) * 0.5f, halfH = static_cast<float>(height) * 0.5f;
    constexpr float kSlack = 0.5f; // pixels
    for (const UiElement& e : elements_) {
        if (e.alpha <= 0 || e.screen.w <= 0 || e.screen.h <= 0) continue;
        const bool label = std::any_of(e.graphics.begin(), e.graphics.end(), [](const Graphic* g) {
            return g->isActiveAndEnabled() && dynamic_cast<const Text*>(g) != nullptr;
        });
        // An element with neither a button nor live text, such as a background image, may run off
        // the screen without failing the size.
        if (!e.button && !label) continue;
        // Parked off screen at 100 % (a page to come, a panel sliding in): not shown yet.
        const Vec2 c = e.screen.center();
        // The bound widens with fit_ because growth pushes things outwards: at 1.25 on a screen
        // 1000 pixels wide, a centre up to 625 pixels from the middle still counts and can fail
        // the size, instead of passing as parked.
        if (std::abs(c.x - halfW) > halfW * fit_ || std::abs(c.y - halfH) > halfH * fit_) continue;
        const UiRect& r = e.screen;
        if (e.clipped) {
            // In a scroll view: what its viewport shows none of is a neighbour page; what it cuts does not fit.
            const UiRect shown = e.clip.intersect(r);
            if (shown.w <= 0 || shown.h <= 0) continue;
            if (shown.w < r.w - kSlack || shown.h < r.h - kSlack) return false;
        }
        if (r.x < -kSlack || r.y < -kSlack || r.x + r.w > halfW * 2 + kSlack || r.y + r.h > halfH * 2 + kSlack)
            return false;
    }
    return true;
}

void Canvas::layout(int width, int height) {
    const float scale = scaleFor(width, height);
    const Vec2 size = sizeFor(width, height);
    const auto screenH = static_cast<float>(height);
    Inherited root;
    root.rect = {0, 0, size.x, size.y};
    if (CanvasGroup* g = rootGroup_; g && g->enabled()) {
        root.alpha = g->groupAlpha;
        root.interactable = g->interactable;
        root.blocksRaycasts = g->blocksRaycasts;
    }
    // Parents come before their children, so each node reads what its parent passed down.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        Inherited s = n.parent < 0 ? root : passed_[static_cast<std::size_t>(n.parent)];
        // An element without a RectTransform takes its parent's rect as it is.
        if (n.rect) s.rect = n.rect->rectIn(s.rect);
        if (CanvasGroup* g = n.group; g && g->enabled()) {
            // Replaces the alpha and flags passed down, but not the clip, so such a group is still
            // cut by its scroll view. Otherwise they combine: 0.5 under 0.5 gives 0.25.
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
        UiElement& e = elements_[i];
        // Canvas units run upwards and pixels downwards, so the rect's top edge becomes the screen
        // y: at scale 2 on 1080 pixels, y 100 with height 50 lands at 1080 - 300 = 780.
        e.screen = {s.rect.x * scale, screenH - (s.rect.y + s.rect.h) * scale, s.rect.w * scale, s.rect.h * scale};
        e.alpha = s.alpha;
        e.interactable = s.interactable;
        e.blocksRaycasts = s.blocksRaycasts;
        e.clipped = s.clipped;
        e.clip = s.clip;
        // Comes after the element has taken its own clip: the viewport cuts the scroll view's
        // descendants, not its own graphics. Nested viewports intersect.
        if (n.scroll && n.scroll->enabled()) {
            s.clip = s.clipped ? s.clip.intersect(e.screen) : e.screen;
            s.clipped = true;
        }
        passed_[i] = s;
    }
}

void Canvas::drawOverlay(SDL_Renderer& renderer, int screenWidth, int screenHeight) {
    SDL_BlendMode previous = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(&renderer, &previous);
    SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_BLEND);
    const UiDrawContext ctx{renderer, scaleFor(screenWidth, screenHeight), screenWidth, screenHeight};
    bool clipping = false;
    UiRect currentClip;
    for (const UiElement& e : elements(screenWidth, screenHeight)) {
        if (e.alpha <= 0) continue;
        // The renderer's clip is set only when it differs from the last one, so neighbours in one
        // scroll view share a call.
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
        if (e.clipped && (e.clip.w <= 0 || e.clip.h <= 0)) continue;
        for (Graphic* g : e.graphics)
            if (g->isActiveAndEnabled()) g->drawGraphic(ctx, e.screen, e.alpha);
    }
    // Leaves clipping off and the blend mode as it was found for whatever draws next.
    if (clipping) SDL_RenderSetClipRect(&renderer, nullptr);
    SDL_SetRenderDrawBlendMode(&renderer, previous);
}

} // namespace bq
