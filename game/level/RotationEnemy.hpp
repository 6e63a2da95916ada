#pragma once
#include <memory>

#include "platform/core/Component.hpp"

namespace bq {

class AudioData;

/// A hazard that spins in place, reversing every `time` seconds when `timeChange` is set.
class RotationEnemy : public Component {
public:
    float rotateSpeed = 25;
    bool reversed = false;
    bool timeChange = false;
    float time = 0;
    std::shared_ptr<AudioData> rotationSFX;

    void start() override;
    void update() override;

private:
    float timer = 0;
};

} // namespace bq
