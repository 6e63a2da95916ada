/*
 * Fills a Text with a localized string. Enabling subscribes to the locale signal and disabling
 * unsubscribes, so changes are followed only in between. Enabling, rebinding and a locale change
 * all end in refreshString, which fetches the text anew.
 */
#include "platform/locale/LocalizeStringEvent.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

BQ_COMPONENT(LocalizeStringEvent) {
    type.field("stringReference", &LocalizeStringEvent::stringReference)
        .field("target", &LocalizeStringEvent::target)
        .method("RefreshString", &LocalizeStringEvent::refreshString);
}

void LocalizeStringEvent::setStringReference(LocalizedString s) {
    stringReference = std::move(s);
    refreshString();
}

void LocalizeStringEvent::refreshString() {
    Text* t = target.get();
    if (!t) t = gameObject().getComponent<Text>();
    if (!t) {
        Log::error("LocalizeStringEvent on \"", gameObject().name(), "\": target is missing (no Text to fill)");
        return;
    }
    // With an empty reference the Text keeps what it shows.
    if (!stringReference.isEmpty()) t->setText(stringReference.getLocalizedString());
}

void LocalizeStringEvent::onEnable() {
    // The signal can outlive this component, so the listener keeps a handle and checks it instead
    // of capturing `this`.
    const Handle<LocalizeStringEvent> self(this);
    subscription_ = LocalizationSettings::selectedLocaleChanged().subscribe([self](const Locale&) {
        if (LocalizeStringEvent* e = self.get()) e->refreshString();
    });
    // Catches up with a locale chosen while disabled.
    refreshString();
}

void LocalizeStringEvent::onDisable() {
    LocalizationSettings::selectedLocaleChanged().unsubscribe(subscription_);
    subscription_ = 0;
}

} // namespace bq
