#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

/// Moves the audio listener with the ball. For now only what it follows.
class AudioListenerManager : public Component {
public:
    /// What the audio listener follows.
    static inline Handle<SceneObject> ballPosRef;
};

} // namespace bq
