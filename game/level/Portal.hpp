#pragma once
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

class AudioData;

/// Swallows the ball, holds it at its centre for `time` and lets it out at `exit` with the
/// velocity it came in with.
class Portal : public Component {
public:
    static constexpr float kDrawInSpeed = 3; // world units per second

    Handle<SceneObject> exit;
    float time = 1.4f;
    bool teleporting = false;
    Vec3 vel;
    Handle<SceneObject> particles;
    std::shared_ptr<AudioData> portalLoop, portalTeleport;

    void start() override;
    void update() override;
    void onTriggerEnter2D(Collider2D& other) override;

private:
    float timer = 0;
    Handle<SceneObject> ball;
};

} // namespace bq
