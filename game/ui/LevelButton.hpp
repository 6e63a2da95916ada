#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Prefs;
class Transition;

/// A level button: loads its level through the scene's `Transition`. While the "Locked" overlay
/// is shown it takes the press and calls `TellLocked`. On a won level that has a solution its
/// "ShowMe" corner button plays that solution as a demonstration, back to the level selection.
class LevelButton : public Component {
public:
    int buildIndex = 2; // the build index this button loads (level n: n + 1)
    Handle<Transition> transition;

    void LoadLevel();
    /// A press on the lock: a short shake (none with "ReduceMotion") and a toast saying why,
    /// or that the level is still to come when its map is not made yet.
    void TellLocked();
    /// Plays this level's solution as a demonstration, when `showMeOffered`.
    void ShowMe();
    void start() override;

    /// Level `level` (from 1) was won, as the reached level or its saved stars say.
    [[nodiscard]] static bool won(const Prefs& prefs, int level);
    /// The button of level `level` offers "Show me".
    [[nodiscard]] static bool showMeOffered(const Prefs& prefs, int level);

    static constexpr const char* kShowMeName = "ShowMe"; // the corner button, anywhere under it

    static constexpr float kShakeSeconds = 0.4f;
    static constexpr float kShakeReach = 14; // canvas units either side
};

} // namespace bq
