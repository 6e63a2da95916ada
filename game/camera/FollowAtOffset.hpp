#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

/// Keeps its object at a fixed offset from another.
class FollowAtOffset : public Component {
public:
    Handle<SceneObject> target;
    Vec3 offset;

    void update() override;
};

} // namespace bq
