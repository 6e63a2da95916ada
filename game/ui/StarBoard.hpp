#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Text;
class UISlider;

/// The level selection's stars: under each open level button its best stars, and for the
/// stage page shown the stars earned over those it offers ("41 / 84").
class StarBoard : public Component {
public:
    static constexpr const char* kStarsLabel = "Stars"; // the label, anywhere under a level button

    Handle<UISlider> slider; // whose page is the stage shown
    Handle<Text> stageTotal; // the shown stage's total
    int levelsPerStage = 28;

    void start() override;
    void update() override;

    /// Each level's best stars as one digit, level 1 first.
    [[nodiscard]] const std::string& digits() const { return digits_; }
    /// Earned stars of each stage.
    [[nodiscard]] const std::vector<int>& stageStars() const { return stageStars_; }

    /// `earned` full stars of three, then empty ones.
    [[nodiscard]] static std::string glyphs(int earned);

private:
    void showStage(int page);

    std::string digits_;
    std::vector<int> stageStars_;
    int shownPage_ = -1;
};

} // namespace bq
