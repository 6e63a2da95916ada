#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

/// Shows a menu object, or loads a scene by build index at once (no covering animation).
class MenuSwitch : public Component {
public:
    Handle<SceneObject> menuObject;

    void ShowMenu();
    void LoadSceneNow(int buildIndex);
};

} // namespace bq
