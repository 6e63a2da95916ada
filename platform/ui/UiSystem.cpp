#include "platform/ui/UiSystem.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include <SDL.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/PointerReceiver.hpp"
#include "platform/ui/TextCache.hpp"

namespace bq {

BQ_SYSTEM(UiSystem, 500);

namespace {
bool overUi = false;
float dpRatio = 0; // 0: not read yet

// The object that takes events of `kind` for a hit on `hit`: the first one up the parents with a
// receiver of that kind; the hit object itself when there is none, so plain components still hear
// about their own object.
SceneObject* handlerFor(SceneObject* hit, unsigned kind) {
    for (SceneObject* o = hit; o; o = o->parent()) {
        for (const auto& c : o->components())
            if (auto* r = dynamic_cast<PointerReceiver*>(c.get());
                r && c->isActiveAndEnabled() && (r->pointerEvents() & kind))
                return o;
        if (o->getComponent<Canvas>()) break;
    }
    return hit;
}
} // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    overUi = false;
    if (engine.config().options.has("--ui-font")) TextCache::setFontPath(engine.config().options.value("--ui-font"));
}

UiSystem::~UiSystem() {
    overUi = false;
    Canvas::setInterfaceSize(1);
}

float UiSystem::pixelsPerDp() {
    if (dpRatio <= 0) {
        float ddpi = 0;
        dpRatio = 1;
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
            dpRatio = std::max(1.0f, ddpi / 160.0f);
    }
    return dpRatio;
}

void UiSystem::setPixelsPerDp(float ratio) { dpRatio = ratio; }

bool UiSystem::isPointerOverUi() { return overUi; }

SceneObject* UiSystem::raycast(Vec2 p, int width, int height) {
    // Kept between calls so a steady frame allocates nothing; an insertion sort keeps equal orders
    // stable without the scratch buffer of a library stable sort.
    // The drawing order, walked from the top: of two canvases with one sort order, the one enabled
    // later draws over the other and so takes the pointer first.
    static std::vector<Canvas*> canvases;
    canvases.assign(Canvas::all().begin(), Canvas::all().end());
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases[j]->sortOrder < canvases[j - 1]->sortOrder; --j)
            std::swap(canvases[j - 1], canvases[j]);
    const float minTarget = Button::kMinTouchTargetDp * pixelsPerDp();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        SceneObject* top = nullptr;
        // Later elements draw on top, so the last hit wins.
        for (const UiElement& e : canvas->elements(width, height)) {
            if (!e.blocksRaycasts) continue;
            if (e.clipped && !e.clip.contains(p)) continue;
            if (std::none_of(e.graphics.begin(), e.graphics.end(),
                             [](const Graphic* g) { return g->raycastTarget && g->isActiveAndEnabled(); }))
                continue;
            const UiRect r = e.button ? e.screen.atLeast(minTarget, minTarget) : e.screen;
            if (r.contains(p)) top = e.object;
        }
        if (top) return top;
    }
    return nullptr;
}

void UiSystem::send(SceneObject* target, unsigned kind) {
    if (!target) return;
    const Handle<SceneObject> alive(target);
    std::vector<Handle<Component>> receivers;
    for (const auto& c : target->components())
        if (c->isActiveAndEnabled()) receivers.emplace_back(c.get());
    for (const Handle<Component>& h : receivers) {
        Component* c = h.get();
        if (!c || !alive || !c->isActiveAndEnabled()) continue;
        switch (kind) {
        case kPointerDown:
            c->onPointerDown(data_);
            break;
        case kPointerUp:
            c->onPointerUp(data_);
            break;
        case kPointerClick:
            c->onPointerClick(data_);
            break;
        case kPointerEnter:
            c->onPointerEnter(data_);
            break;
        case kPointerExit:
            c->onPointerExit(data_);
            break;
        case kBeginDrag:
            c->onBeginDrag(data_);
            break;
        case kDrag:
            c->onDrag(data_);
            break;
        case kEndDrag:
            c->onEndDrag(data_);
            break;
        default:
            break;
        }
    }
}

void UiSystem::deliver(SceneObject* start, unsigned kind) { send(handlerFor(start, kind), kind); }

int UiSystem::interfaceSizePercent() {
    const int saved = Engine::current().prefs().getInt(kInterfaceSizeKey, 100);
    return std::find(std::begin(kInterfaceSizes), std::end(kInterfaceSizes), saved) != std::end(kInterfaceSizes) ? saved
                                                                                                                 : 100;
}

void UiSystem::pollInput() {
    const Input::RawAccess raw; // the interface sees the pointer even while the game may not
    const int w = engine_.screenWidth(), h = engine_.screenHeight();
    const int size = interfaceSizePercent();
    if (const int saved = engine_.prefs().getInt(kInterfaceSizeKey, 100); saved != size && saved != warnedSize_) {
        warnedSize_ = saved;
        Log::warning("ui: the saved \"", kInterfaceSizeKey, "\" ", saved, " is not 100, 125 or 150; 100 is used");
    }
    Canvas::setInterfaceSize(static_cast<float>(size) / 100.0f);
    const Vec2 pos = Input::mousePosition();
    SceneObject* hit = raycast(pos, w, h);
    overUi = hit != nullptr;
    data_.delta = pos - data_.position;
    data_.position = pos;
    data_.hovered = Handle<SceneObject>(hit);

    if (hit != hovered_.get()) {
        if (SceneObject* old = hovered_.get()) deliver(old, kPointerExit);
        hovered_ = Handle<SceneObject>(hit);
        if (hit) deliver(hit, kPointerEnter);
    }

    if (Input::getMouseButtonDown()) {
        pressing_ = true;
        data_.pressPosition = pos;
        data_.delta = {};
        data_.dragging = false;
        data_.eligibleForClick = hit != nullptr;
        press_ = Handle<SceneObject>(hit ? handlerFor(hit, kPointerDown) : nullptr);
        click_ = Handle<SceneObject>(hit ? handlerFor(hit, kPointerClick) : nullptr);
        drag_ = Handle<SceneObject>(hit ? handlerFor(hit, kBeginDrag) : nullptr);
        data_.pressTarget = press_;
        data_.dragTarget = drag_;
        if (SceneObject* p = press_.get()) send(p, kPointerDown);
    }

    if (pressing_ && Input::getMouseButton()) {
        if (!data_.dragging && drag_ && Vec2::distance(pos, data_.pressPosition) >= kDragThreshold) {
            data_.dragging = true;
            send(drag_.get(), kBeginDrag);
            // A drag taken by another object (a scroll view under a button) ends the press.
            if (press_.get() != drag_.get()) {
                if (SceneObject* p = press_.get()) send(p, kPointerUp);
                press_.reset();
                data_.eligibleForClick = false;
            }
        }
        if (data_.dragging && data_.delta.sqrLength() > 0) send(drag_.get(), kDrag);
    }

    if (pressing_ && Input::getMouseButtonUp()) {
        pressing_ = false;
        if (SceneObject* p = press_.get()) send(p, kPointerUp);
        SceneObject* clickHere = hit ? handlerFor(hit, kPointerClick) : nullptr;
        if (data_.eligibleForClick && clickHere && clickHere == click_.get()) send(clickHere, kPointerClick);
        if (data_.dragging) send(drag_.get(), kEndDrag);
        data_.dragging = false;
        data_.eligibleForClick = false;
        press_.reset();
        click_.reset();
        drag_.reset();
    }
    focus_.update(w, h);
}

void UiSystem::endFrame() {
    // Texts that changed leave textures behind; a few seconds unused is enough to drop them.
    if (++textTrimCountdown_ >= 120) {
        textTrimCountdown_ = 0;
        TextCache::instance().trim(600);
    }
}

void UiSystem::sceneUnloading(Scene&) {
    hovered_.reset();
    press_.reset();
    click_.reset();
    drag_.reset();
    pressing_ = false;
    data_ = {};
    overUi = false;
    focus_.clear();
}

void UiSystem::shutdown() { TextCache::instance().clear(); }

void UiSystem::report(nlohmann::json& out) const {
    // Where each shown button sits, in screen pixels, with its canvas's pixels per unit: what the
    // anchoring of the interface is checked against at any window size.
    nlohmann::json buttons = nlohmann::json::array();
    const int w = engine_.screenWidth(), h = engine_.screenHeight();
    for (Canvas* canvas : Canvas::all())
        for (const UiElement& e : canvas->elements(w, h))
            if (e.button && e.alpha > 0)
                buttons.push_back({{"name", e.object->name()},
                                   {"x", e.screen.x},
                                   {"y", e.screen.y},
                                   {"width", e.screen.w},
                                   {"height", e.screen.h},
                                   {"scale", canvas->scaleFor(w, h)}});
    out["ui"] = {{"canvases", Canvas::all().size()},
                 {"buttons", std::move(buttons)},
                 {"interfaceSize", interfaceSizePercent()},
                 {"textTextures", TextCache::instance().size()},
                 {"textTexturesCreated", TextCache::instance().texturesCreated()},
                 {"focus", focus_.visible() ? nlohmann::json(focus_.focused()->name()) : nlohmann::json()}};
}

} // namespace bq
