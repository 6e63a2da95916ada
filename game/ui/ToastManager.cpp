#include "game/ui/ToastManager.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/AutoHide.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

struct ToastManagerFields {
    static void describe(TypeBuilder<ToastManager>& type) {
        type.field("text", &ToastManager::text)
            .field("panel", &ToastManager::panel)
            .method("Show", &ToastManager::Show);
    }
};

BQ_COMPONENT(ToastManager) { ToastManagerFields::describe(type); }

void ToastManager::Show(std::string message) { startCoroutine(ShowIE(std::move(message))); }

Task ToastManager::ShowIE(std::string message) {
    // Real time: most toasts are asked for while the game is paused.
    co_await WaitForSecondsRealtime(0.5f);
    SceneObject* p = panel.get();
    if (!p) {
        Log::error("ToastManager on \"", gameObject().name(), "\": panel is missing; the toast \"", message,
                   "\" is not shown");
        co_return;
    }
    Text* t = text.get();
    if (!t) {
        Log::error("ToastManager on \"", gameObject().name(), "\": text is missing; the toast \"", message,
                   "\" is not shown");
        co_return;
    }
    const bool wasShown = p->activeInHierarchy();
    p->setActive(true);
    t->setText(message);
    // A new message on a panel already up gets the panel's whole time again.
    if (wasShown)
        if (auto* hide = p->getComponent<AutoHide>()) hide->restart();
}

} // namespace bq
