#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// Keeps its object across scene loads; a second copy (a scene opened again) removes itself.
class DontDestroySceneObject : public Component {
public:
    void awake() override;
};

} // namespace bq
