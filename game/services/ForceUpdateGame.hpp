#pragma once
#include "game/common/SingletonBehaviour.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

/// Shows the update canvas from a control in a scene.
class ForceUpdateGame : public SingletonBehaviour<ForceUpdateGame> {
public:
    void UpdateGame();

private:
    friend struct ForceUpdateGameFields;
    Handle<SceneObject> canvas;
};

} // namespace bq
