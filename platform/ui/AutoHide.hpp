#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// Deactivates its own object `seconds` of real time after it was shown, fading its canvas group
/// (when it has one) over the last `fadeSeconds`. For toasts and other short-lived panels; real time
/// so that a panel shown while the game is paused still goes away.
class AutoHide : public Component {
public:
    float seconds = 3;
    float fadeSeconds = 0.3f;

    void onEnable() override;
    /// Starts the count again (a new message on a panel that is already shown).
    void restart();

private:
    Task hideLater();
    CoroutineId running_ = 0;
};

} // namespace bq
