#include "platform/ui/UiFocus.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.hpp"
#include "platform/input/MenuInput.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiPainter.hpp"
#include "platform/ui/UiSystem.hpp"

namespace bq {

namespace {
constexpr std::size_t kRemembered = 8; // panels on panels deeper than this are not met
constexpr float kMinAlpha = 0.05f;     // fainter than this a button is not there for the player
} // namespace

UiFocus::UiFocus() { RenderOverlay::add(*this); }
UiFocus::~UiFocus() { RenderOverlay::remove(*this); }

void UiFocus::clear() {
    // The ring stays up across a scene load: a player on the keys keeps a focus in the next scene.
    focused_.reset();
    left_.clear();
}

void UiFocus::collect(int width, int height) {
    candidates_.clear();
    // Gathered first: a raycast lays the canvases out again, which ends the spans walked here.
    canvases_.assign(Canvas::all().begin(), Canvas::all().end());
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    const UiRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (Canvas* canvas : canvases_)
        for (const UiElement& e : canvas->elements(width, height)) {
            if (!e.button || !e.interactable || !e.blocksRaycasts || e.alpha < kMinAlpha) continue;
            auto* b = e.object->getComponent<Button>();
            if (!b || !b->isActiveAndEnabled() || !b->focusable || !b->isInteractable()) continue;
            const UiRect shown = (e.clipped ? e.screen.intersect(e.clip) : e.screen).intersect(screen);
            if (shown.w < 1 || shown.h < 1) continue;
            candidates_.push_back({e.object, b, shown});
        }
    // A press at its centre must reach it: not a panel over it, nor a button of its own on top
    // (a lock over a level's button takes the press).
    std::erase_if(candidates_, [&](const Candidate& c) {
        const SceneObject* hit = UiSystem::raycast(c.rect.center(), width, height);
        for (; hit && hit != c.object; hit = hit->parent())
            if (const auto* inner = hit->getComponent<Button>(); inner && inner->isActiveAndEnabled()) return true;
        return hit == nullptr;
    });
}

const std::vector<SceneObject*>& UiFocus::reachable(int width, int height) {
    collect(width, height);
    reachable_.clear();
    for (const Candidate& c : candidates_)
        reachable_.push_back(c.object);
    return reachable_;
}

const UiFocus::Candidate* UiFocus::find(const SceneObject* object) const {
    if (!object) return nullptr;
    for (const Candidate& c : candidates_)
        if (c.object == object) return &c;
    return nullptr;
}

SceneObject* UiFocus::choose() {
    // The latest button left that can be pressed again; those covered still wait their turn.
    for (std::size_t i = left_.size(); i-- > 0;)
        if (SceneObject* o = left_[i].get(); find(o)) {
            left_.resize(i);
            return o;
        }
    std::erase_if(left_, [](const Handle<SceneObject>& h) { return !h.get(); });
    return candidates_.empty() ? nullptr : candidates_.front().object;
}

SceneObject* UiFocus::nearest(const Candidate& from, Vec2 direction) const {
    const Vec2 start = from.rect.center();
    SceneObject* best = nullptr;
    float bestScore = 0;
    for (const Candidate& c : candidates_) {
        if (c.object == from.object) continue;
        const Vec2 v = c.rect.center() - start;
        const float along = Vec2::dot(v, direction);
        if (along < 1) continue;
        // Sideways distance weighs more, so the button straight ahead wins over a nearer one aslant.
        const float aside = std::abs(v.x * direction.y - v.y * direction.x);
        const float score = along + 2 * aside;
        if (!best || score < bestScore) {
            best = c.object;
            bestScore = score;
        }
    }
    return best;
}

void UiFocus::update(int width, int height) {
    if (Input::getMouseButtonDown() || Input::pointerDelta().sqrLength() > 0) visible_ = false;
    using C = MenuInput::Command;
    // Turning a page is no move of the focus: it shows no ring.
    const bool asked = MenuInput::pressed(C::Up) || MenuInput::pressed(C::Down) || MenuInput::pressed(C::Left) ||
                       MenuInput::pressed(C::Right) || MenuInput::pressed(C::Submit);
    if (!asked && !visible_) return;
    collect(width, height);
    if (!find(focused_.get())) {
        // Covered by a panel that came up: the focus comes back to it when the panel goes.
        if (SceneObject* was = focused_.get(); was && was->activeInHierarchy()) {
            if (left_.size() == kRemembered) left_.erase(left_.begin());
            left_.emplace_back(was);
        }
        focused_ = Handle<SceneObject>(choose());
    }
    const Candidate* current = find(focused_.get());
    if (!current) return;
    if (!visible_) {
        visible_ = true; // the first press only shows where the focus is
        ring_ = current->rect;
        return;
    }
    const struct {
        C command;
        Vec2 direction; // screen pixels, y down
    } moves[] = {{C::Up, {0, -1}}, {C::Down, {0, 1}}, {C::Left, {-1, 0}}, {C::Right, {1, 0}}};
    for (const auto& m : moves)
        if (MenuInput::pressed(m.command))
            if (SceneObject* next = nearest(*current, m.direction)) {
                focused_ = Handle<SceneObject>(next);
                current = find(next);
            }
    ring_ = current->rect;
    if (MenuInput::pressed(C::Submit)) {
        Button* button = current->button;
        button->press(); // may close its panel or load a scene: nothing of it is read after
    }
}

void UiFocus::drawOverlay(SDL_Renderer& renderer, int, int screenHeight) {
    if (!visible()) return;
    // Thick enough to see from a sofa: about 6 pixels of a 1080-line screen, never under 3.
    const float t = std::max(3.0f, std::round(static_cast<float>(screenHeight) * 6.0f / 1080.0f));
    const float gap = t;
    const UiRect r{ring_.x - gap - t, ring_.y - gap - t, ring_.w + 2 * (gap + t), ring_.h + 2 * (gap + t)};
    const auto frame = [&](const UiRect& o, float w, Color c) {
        UiPainter::fillRect(renderer, {o.x, o.y, o.w, w}, c);
        UiPainter::fillRect(renderer, {o.x, o.y + o.h - w, o.w, w}, c);
        UiPainter::fillRect(renderer, {o.x, o.y + w, w, o.h - 2 * w}, c);
        UiPainter::fillRect(renderer, {o.x + o.w - w, o.y + w, w, o.h - 2 * w}, c);
    };
    // A dark edge inside the bright one keeps the ring clear on light and dark backgrounds alike.
    frame(r, t, Color{255, 214, 64, 255});
    const float edge = std::max(1.0f, std::round(t / 3));
    frame({r.x + t, r.y + t, r.w - 2 * t, r.h - 2 * t}, edge, Color{20, 24, 32, 220});
}

} // namespace bq
