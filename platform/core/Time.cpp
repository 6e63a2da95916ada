/*
 * Answers clock queries from one shared Clock, built on the first call to clock().
 */
#include "platform/core/Time.hpp"

#include <algorithm>

namespace bq {

Time::Clock& Time::clock() {
    static Clock c;
    return c;
}

// Inside a fixed step this switches to fixedTime, in line with deltaTime() returning 0.02 there.
float Time::time() { return static_cast<float>(clock().inFixedStep ? clock().fixedTime : clock().time); }
float Time::deltaTime() { return clock().inFixedStep ? kFixedDeltaTime : clock().deltaTime; }
float Time::unscaledTime() { return static_cast<float>(clock().unscaledTime); }
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
float Time::fixedTime() { return static_cast<float>(clock().fixedTime); }
float Time::timeScale() { return clock().timeScale; }
void Time::setTimeScale(float scale) { clock().timeScale = std::max(0.0f, scale); }
// The subtraction is done in double and narrowed last, so a short time since loading stays precise
// after a long run.
float Time::timeSinceLevelLoad() { return static_cast<float>(clock().time - clock().levelLoadTime); }
float Time::unscaledTimeSinceLevelLoad() {
    return static_cast<float>(clock().unscaledTime - clock().levelLoadUnscaled);
}
std::int64_t Time::frameCount() { return clock().frameCount; }
bool Time::inFixedStep() { return clock().inFixedStep; }

} // namespace bq
