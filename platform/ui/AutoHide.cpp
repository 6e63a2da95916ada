/*
 * Runs one coroutine that waits, fades the canvas group and then switches the object off; enabling
 * the object or calling restart() begins it afresh.
 */
#include "platform/ui/AutoHide.hpp"

#include <algorithm>

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/CanvasGroup.hpp"

namespace bq {

BQ_COMPONENT(AutoHide) {
    type.field("seconds", &AutoHide::seconds)
        .field("fadeSeconds", &AutoHide::fadeSeconds)
        .method("Restart", &AutoHide::restart);
}

void AutoHide::onEnable() { restart(); }

void AutoHide::restart() {
    // Without this, the earlier countdown would still hide the panel at its old time.
    if (running_) stopCoroutine(running_);
    running_ = startCoroutine(hideLater());
}

Task AutoHide::hideLater() {
    const Handle<CanvasGroup> group(gameObject().getComponent<CanvasGroup>());
    if (group) group->groupAlpha = 1;
    const float total = std::max(seconds, 0.0f); // a negative time hides at once
    // The fade is part of the total: 3 and 0.3 wait 2.7 seconds and then fade, while 0.2 and 0.3
    // fade for the whole 0.2.
    const float fade = std::clamp(fadeSeconds, 0.0f, total);
    co_await WaitForSecondsRealtime(total - fade);
    if (group && fade > 0) {
        const float start = Time::unscaledTime();
        while (Time::unscaledTime() - start < fade) {
            group->groupAlpha = 1.0f - (Time::unscaledTime() - start) / fade;
            co_await NextFrame();
        }
    }
    // Cleared before the object goes inactive, so a later restart() does not try to stop this
    // finished coroutine.
    running_ = 0;
    gameObject().setActive(false);
    if (group) group->groupAlpha = 1;
}

} // namespace bq
