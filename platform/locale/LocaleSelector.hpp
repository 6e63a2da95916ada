#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Text;

/// A language control for panels that need no saving: `Next` selects the following locale and
/// `Select` one by index; `label` shows the selected locale's name.
class LocaleSelector : public Component {
public:
    Handle<Text> label;

    void Next();
    void Select(int index);
    void onEnable() override;

private:
    void showName();
};

} // namespace bq
