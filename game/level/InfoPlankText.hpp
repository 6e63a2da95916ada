#pragma once
#include "platform/core/Component.hpp"
#include "platform/locale/LocalizedString.hpp"

namespace bq {

/// What a level map says of a text plank: its message as a string-table key, and whether its
/// arrow shows. Applied to the plank's `InfoPlank` and message panel when the plank is created.
class InfoPlankText : public Component {
public:
    LocalizedString message;
    bool showArrow = true;

    void awake() override;
};

} // namespace bq
