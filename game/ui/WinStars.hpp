#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Coroutine.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class AudioData;
class Text;

/// The win panel's account of the run: the level's number, the stars earned this time, filled one by
/// one with a sound each (all at once for a player who asked for less motion), the shots against the
/// level's par, the time, the birds freed, and "New best!" beside a record beaten.
class WinStars : public Component {
public:
    std::vector<Handle<Text>> stars; // left to right
    Handle<Text> shotsText, timeText, birdsText, bestText;
    Handle<Text> levelText; // its object is hidden for a scene that is not a numbered level
    std::shared_ptr<AudioData> starSound;
    Color earnedColor{255, 210, 63, 255};
    Color emptyColor{74, 88, 116, 255};
    Color bestColor{255, 215, 94, 255};
    float fillSeconds = 0.45f; // real time between one star and the next

    void onEnable() override;

    /// Stars filled so far.
    [[nodiscard]] int filled() const { return filled_; }

    /// "m:ss" of a time in seconds, rounded down to the second.
    [[nodiscard]] static std::string clock(float seconds);
    /// `line` with each `{name}` replaced by its value.
    [[nodiscard]] static std::string filledIn(std::string line,
                                              const std::vector<std::pair<std::string, std::string>>& values);

private:
    Task fill(int count, bool calm);
    void light(std::size_t at, bool calm);

    int filled_ = 0;
};

} // namespace bq
