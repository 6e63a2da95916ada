#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Prefs;
class Text;

/// The game's ending, shown after the win of its last level in place of a next level: a short
/// celebration over the night sky (`assets/scenes/ending.json`) with the birds freed across the
/// game and the time of the player's best runs, then the level selection. A tap (its full-screen
/// control calls `Continue`) goes on early, once `skipAfter` has passed.
class GameEnding : public Component {
public:
    static constexpr int kLastLevel = 84;
    static constexpr const char* kScene = "scenes/ending.json";

    Handle<Text> birdsText, timeText;
    float duration = 12;    // seconds of unscaled time before the level selection
    float skipAfter = 1.5f; // seconds before a tap may cut it short

    /// Whether winning `levelNumber` ends the game.
    [[nodiscard]] static bool endsTheGame(int levelNumber) { return levelNumber == kLastLevel; }
    /// Changes to the ending's scene at the end of the frame.
    static void play();
    /// The time of the best wins of every level, added up, as "H:MM:SS" (or "M:SS" under an hour).
    [[nodiscard]] static std::string timeOfBestRuns(const Prefs& prefs);

    void onEnable() override;
    void update() override;
    void Continue();

private:
    float shownAt_ = 0;
    bool leaving_ = false;
};

} // namespace bq
