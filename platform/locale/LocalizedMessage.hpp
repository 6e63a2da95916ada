#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/locale/LocalizedString.hpp"

namespace bq {

/// Passes a localized text to a method by name, in the locale selected at the moment of the call:
/// a button bound to `Send` can show a toast or set a label in the player's language.
class LocalizedMessage : public Component {
public:
    LocalizedString message;
    Handle<SceneObject> target;
    std::string component; // registered type name on `target`
    std::string method;    // a method of it taking a string

    void Send();
};

} // namespace bq
