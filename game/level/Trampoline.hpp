#pragma once
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Animator;
class AudioData;

/// A trampoline: throws the ball along its own up direction, then rests for `time` seconds.
class Trampoline : public Component {
public:
    float time = 0; // authored: seconds before it is armed again
    float timer = 0;
    bool armed = true; // ready to throw
    float JumpPower = 20;
    Handle<Animator> anim;
    std::shared_ptr<AudioData> trampoline; // authored cue

    void start() override;
    void update() override;
    void onTriggerEnter2D(Collider2D& other) override;
};

} // namespace bq
