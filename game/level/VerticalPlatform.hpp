#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class PlatformEffector2D;

/// A one-way platform whose passing direction flips while the screen is pressed: a press lets a
/// resting ball drop through, then the next flip waits for `waittime` to count down on press frames.
class VerticalPlatform : public Component {
public:
    Handle<PlatformEffector2D> effector;
    float waittime = 0; // authored

    void start() override;
    void update() override;
};

} // namespace bq
