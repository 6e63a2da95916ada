/*
 * Turns a click into calls on components named in scene data, followed by the listeners of
 * clicked. Loading checks each binding against the component registry, so a bad name or argument
 * fails there and not at the click. press then runs the bindings in order, looking up each target
 * and component again because they may have gone since. The down, up and exit events only keep the
 * pressed state, which lateUpdate turns into a tint.
 */
#include "platform/ui/Button.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/OldNames.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Graphic.hpp"

namespace bq {

void fromJson(const nlohmann::json& j, ButtonBinding& out, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected {\"target\", \"component\", \"method\"}, got " + j.dump());
    for (const char* key : {"target", "component", "method"})
        if (!j.contains(key)) throw FieldError(std::string("a click binding needs \"") + key + "\"");
    fromJson(j["target"], out.target, ctx);
    fromJson(j["component"], out.component, ctx);
    fromJson(j["method"], out.method, ctx);
    // The type comes first because the method is searched in it, and both must be known before old
    // names can be translated below.
    const ComponentType* type = Registry::instance().find(out.component);
    if (!type) throw FieldError("unknown component type \"" + out.component + "\"");
    const MethodInfo* method = type->method(out.method);
    if (!method) throw FieldError("\"" + out.component + "\" has no method \"" + out.method + "\" callable by name");
    // A click finds its component by the type's current name.
    out.component = OldNames::typeName(*type, out.component, OldNames::fieldPlace());
    out.method = OldNames::methodName(*type, out.method, OldNames::fieldPlace());
    out.arg = std::monostate{};
    // The argument must be one the method can take, or the click would quietly pass 0 or "".
    const char* kinds[] = {"nothing", "a bool", "a whole number", "a number", "a string", "an object {\"ref\": id}"};
    // Called once out.arg is final. argIndex picks the wording from kinds, so that list must keep
    // the order of the argument types.
    const auto check = [&] {
        if (!method->takesArgument() && !std::holds_alternative<std::monostate>(out.arg))
            throw FieldError("\"" + out.method + "\" takes no argument");
        if (method->takesArgument() && !method->accepts(out.arg))
            throw FieldError("\"" + out.method + "\" takes " + kinds[method->argIndex] + ", got " +
                             (j.contains("arg") ? j["arg"].dump() : "no \"arg\""));
    };
    // A missing or null "arg" leaves monostate; check then supplies the error when the method
    // wants an argument.
    if (!j.contains("arg") || j["arg"].is_null()) {
        if (method->takesArgument()) check();
        return;
    }
    const nlohmann::json& a = j["arg"];
    // is_number also holds for whole numbers, so the integer test comes before it: 3 is stored as
    // an int, 3.0 as a float.
    if (a.is_boolean())
        out.arg = a.get<bool>();
    else if (a.is_number_integer())
        out.arg = a.get<int>();
    else if (a.is_number())
        out.arg = a.get<float>();
    else if (a.is_string())
        out.arg = a.get<std::string>();
    else if (a.is_object() && a.contains("ref")) {
        Handle<SceneObject> h;
        fromJson(a, h, ctx);
        out.arg = h;
    } else
        throw FieldError("a click argument is a bool, number, string or {\"ref\": id}, got " + a.dump());
    check();
}

BQ_COMPONENT(Button) {
    type.field("interactable", &Button::interactable)
        .field("focusable", &Button::focusable)
        .field("targetGraphic", &Button::targetGraphic)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("onClick", &Button::onClick)
        .method("Press", &Button::press);
}

bool Button::isInteractable() const { return interactable && CanvasGroup::allowsInteraction(gameObject()); }

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().getComponent<Graphic>();
}

// A press that begins while the button is not interactable is not remembered, so enabling it under
// a held pointer does not show it pressed.
void Button::onPointerDown(const PointerEventData&) { pressed_ = isInteractable(); }
void Button::onPointerUp(const PointerEventData&) { pressed_ = false; }
void Button::onPointerExit(const PointerEventData&) { pressed_ = false; }
// The matching up or exit may not arrive while disabled, and the button would come back looking
// pressed.
void Button::onDisable() { pressed_ = false; }

void Button::onPointerClick(const PointerEventData&) { press(); }

// Pointer clicks and calls by the name "Press" both end here, so the interactable test sits here.
void Button::press() {
    if (!isInteractable()) return;
    // Copied: a handler may rebind or destroy the button.
    const std::vector<ButtonBinding> bindings = onClick;
    // Tells, after the bindings have run, whether one of them destroyed the button; clicked is a
    // member and must not be touched then.
    const Handle<Button> self(this);
    for (std::size_t i = 0; i < bindings.size(); ++i)
        runBinding(bindings[i], i);
    if (self) clicked.raise();
}

// A failure is logged with the binding's zero-based index and ends only this binding; press goes
// on to the next.
void Button::runBinding(const ButtonBinding& b, std::size_t index) {
    SceneObject* target = b.target.get();
    if (!target) {
        Log::error("Button on \"", gameObject().name(), "\": onClick[", index, "] target is missing (", b.component,
                   ".", b.method, ")");
        return;
    }
    Component* c = target->getComponent(b.component);
    if (!c) {
        Log::error("Button on \"", gameObject().name(), "\": onClick[", index, "] object \"", target->name(),
                   "\" has no ", b.component);
        return;
    }
    const MethodInfo* m = c->type() ? c->type()->method(b.method) : nullptr;
    if (!m) {
        Log::error("Button on \"", gameObject().name(), "\": onClick[", index, "] ", b.component, " has no method ",
                   b.method);
        return;
    }
    m->call(*c, b.arg);
}

void Button::lateUpdate() {
    // Disabled wins over pressed: a button locked while held keeps pressed_ true yet shows
    // disabledColor. Without a graphic nothing is tinted.
    if (Graphic* g = graphic()) g->setTint(!isInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

} // namespace bq
