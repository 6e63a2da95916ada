/*
 * Steps through the available locales by index and rewrites the label after each selection; the
 * selection itself lives in `LocalizationSettings`.
 */
#include "platform/locale/LocaleSelector.hpp"

#include "platform/core/Registry.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

BQ_COMPONENT(LocaleSelector) {
    type.field("label", &LocaleSelector::label)
        .method("Next", &LocaleSelector::Next)
        .method("Select", &LocaleSelector::Select);
}

void LocaleSelector::onEnable() { showName(); }

void LocaleSelector::Next() {
    const int n = static_cast<int>(LocalizationSettings::availableLocales().size());
    // With three locales, index 2 wraps to 3 % 3 = 0. The list always holds at least one locale,
    // so n is not zero.
    Select((LocalizationSettings::selectedIndex() + 1) % n);
}

void LocaleSelector::Select(int index) {
    LocalizationSettings::setSelectedIndex(index);
    // After a refused index this shows the locale that is still selected.
    showName();
}

void LocaleSelector::showName() {
    if (Text* t = label.get()) t->setText(LocalizationSettings::selectedLocale().name);
}

} // namespace bq
