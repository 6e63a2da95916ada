#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

class Transform;

/// Keeps the scene object that carries the audio listener on the ball, so that levels and
/// distance curves are heard from the ball. Survives scene loads; a second one removes itself.
class AudioListenerManager : public Component {
public:
    /// What the audio listener follows (normally the ball, which sets it every frame).
    static inline Handle<SceneObject> ballPosRef;

    /// The registered manager; found in the loaded scenes, or made (with a listener) on a new
    /// "SingletonController" that survives scene loads.
    static AudioListenerManager& Instance();
    static void SetAudioListenerPos(Transform& ballPos);

    void awake() override;
    /// The listener step: follow `ballPosRef` while a "ball" exists.
    void lateUpdate() override;

private:
    static inline Handle<AudioListenerManager> instance;
};

} // namespace bq
