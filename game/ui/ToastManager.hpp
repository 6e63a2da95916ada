#pragma once
#include <string>

#include "game/common/SingletonBehaviour.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Text;

/// Shows a one-line message on the toast panel, half a second (real time) after it is asked for.
/// Reached through `ToastManager::Instance()`; keeps no queue: each call runs its own sequence and
/// the later one's text wins. The panel hides itself (an `AutoHide` on it); this component only shows it.
class ToastManager : public SingletonBehaviour<ToastManager> {
public:
    /// Starts `ShowIE` for this message and returns at once.
    void Show(std::string text);

private:
    friend struct ToastManagerFields;
    Task ShowIE(std::string text);

    Handle<Text> text;
    Handle<SceneObject> panel;
};

} // namespace bq
