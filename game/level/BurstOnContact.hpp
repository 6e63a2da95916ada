#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

class CloudPlatform;

/// A small visual beat beside a level object's sound: plays the `burst` (a ParticleBurst) when
/// something tagged `tag` enters the object's trigger or touches it (a trampoline's launch, an
/// updraft's lift), or, with `cloud` set, as that cloud bursts. Drawing only.
class BurstOnContact : public Component {
public:
    Handle<SceneObject> burst;
    std::string tag = "ball";
    Handle<CloudPlatform> cloud;

    void start() override;
    void update() override;
    void onTriggerEnter2D(Collider2D& other) override;
    void onCollisionEnter2D(const Collision2D& collision) override;

    void play();

private:
    bool burst_ = false; // the cloud's state last frame
};

} // namespace bq
