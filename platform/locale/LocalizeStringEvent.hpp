#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/locale/LocalizedString.hpp"

namespace bq {

class Text;

/// Keeps a text element showing a localized string: at enabling, when the string is rebound and
/// whenever the selected locale changes.
class LocalizeStringEvent : public Component {
public:
    LocalizedString stringReference;
    /// The text to fill; the `Text` on the same object when not authored.
    Handle<Text> target;

    /// Binds another string and shows it at once (the on/off labels of the settings).
    void setStringReference(LocalizedString s);
    [[nodiscard]] const LocalizedString& getStringReference() const { return stringReference; }
    void refreshString();

    void onEnable() override;
    void onDisable() override;

private:
    int subscription_ = 0;
};

} // namespace bq
