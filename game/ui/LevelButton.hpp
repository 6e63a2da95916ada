#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Transition;

/// A level button: loads its level through the scene's `Transition`. While the "Locked" overlay
/// is shown it takes the press and calls `TellLocked`.
class LevelButton : public Component {
public:
    int buildIndex = 2; // the build index this button loads (level n: n + 1)
    Handle<Transition> transition;

    void LoadLevel();
    /// A press on the lock: a short shake (none with "ReduceMotion") and a toast saying why,
    /// or that the level is still to come when its map is not made yet.
    void TellLocked();
    void start() override;

    static constexpr float kShakeSeconds = 0.4f;
    static constexpr float kShakeReach = 14; // canvas units either side
};

} // namespace bq
