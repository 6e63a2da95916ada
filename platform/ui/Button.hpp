#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Signal.hpp"
#include "platform/ui/PointerReceiver.hpp"

namespace bq {

class Graphic;

/// A scene file's click action: a registered method of a component on an object, with an optional
/// argument. Authored as `{"target": {"ref": 4}, "component": "Panel", "method": "toggle"}`
/// plus `"arg": 2` (a bool, number, string or `{"ref": id}` for an object).
struct ButtonBinding {
    Handle<SceneObject> target;
    std::string component;
    std::string method;
    MethodArg arg;
};

/// A pressable element. A click (press and release over it) calls the scene file's bindings in
/// order, then the listeners added in code. It ignores the pointer while not interactable (its own
/// flag or a canvas group above), and tints its target graphic while pressed or disabled.
/// Its touch target is at least 48 device-independent pixels on each side, however small it looks.
class Button : public Component, public PointerReceiver {
public:
    static constexpr float kMinTouchTargetDp = 48;

    bool interactable = true;
    /// Takes the keyboard's and gamepad's focus (false for a control that play's own keys would
    /// fight over, such as a heads-up display's).
    bool focusable = true;
    /// The graphic tinted by the button's state; the first graphic on the object when not authored.
    Handle<Graphic> targetGraphic;
    Color normalColor{255, 255, 255, 255};
    Color pressedColor{200, 200, 200, 255};
    Color disabledColor{200, 200, 200, 128};
    std::vector<ButtonBinding> onClick;

    /// Code listeners: `button.clicked.subscribe(...)` or `addListener`.
    Signal<> clicked;
    int addListener(std::function<void()> fn) { return clicked.subscribe(std::move(fn)); }
    void removeAllListeners() { clicked.clear(); }

    void setInteractable(bool on) { interactable = on; }
    /// Its own flag and every canvas group above allow interaction.
    [[nodiscard]] bool isInteractable() const;
    [[nodiscard]] bool isPressed() const { return pressed_; }
    /// Runs the click as if the player had clicked (bindings, then listeners), when interactable.
    void press();

    [[nodiscard]] unsigned pointerEvents() const override { return kPointerPressEvents; }
    void onPointerDown(const PointerEventData&) override;
    void onPointerUp(const PointerEventData&) override;
    void onPointerExit(const PointerEventData&) override;
    void onPointerClick(const PointerEventData&) override;
    void onDisable() override;
    void lateUpdate() override;

private:
    void runBinding(const ButtonBinding& b, std::size_t index);
    Graphic* graphic() const;
    bool pressed_ = false;
};

} // namespace bq
