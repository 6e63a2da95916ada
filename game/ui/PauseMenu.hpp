#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// The in-level panels. For now its shared flag and the per-level easy mode.
class PauseMenu : public Component {
public:
    /// The pause control works; false while the extra-heart confirmation is open.
    static inline bool canPause = true;

    /// Easy mode of the active scene, stored under "TRAJECTORY_State_{build index}";
    /// the key is formed anew at every access. Reads true when the stored int is above 0.
    [[nodiscard]] static bool EasyMode();
    static void setEasyMode(bool on);
};

} // namespace bq
