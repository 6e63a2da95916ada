#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/locale/LocalizedString.hpp"

namespace bq {

class Text;

/// The decoration of the stage pages: each stage's top and bottom artwork fades and slides in
/// when its page is shown and out when another is, and the title names the stage.
class StageTransitionMgr : public Component {
public:
    float fadeSpeed = 0.5f; // seconds of every fade and slide
    // The artwork of stages 0, 1, 2, where it shows, and where it goes when hidden.
    std::vector<Handle<SceneObject>> stage1Top, stage1Bot;
    std::vector<Handle<SceneObject>> stage1Top1, stage1Bot1;
    std::vector<Handle<SceneObject>> stage1Top2, stage1Bot2;
    Handle<Text> stageTitle; // carries a LocalizeStringEvent
    LocalizedString forestIsland, skyCastle, fullMoon;

    /// Shows the stage whose scroll value is `index`; a value in no stage's range hides all the
    /// artwork, or, with `isLastPage`, changes nothing.
    void SwitchPage(float index, bool isLastPage = false);
    /// The stage shown by the last switch: 0, 1, 2, or -1 for none.
    [[nodiscard]] int shownStage() const { return shown_; }

    void start() override;

private:
    void slide(const std::vector<Handle<SceneObject>>& art, const std::vector<Handle<SceneObject>>& shown,
               const std::vector<Handle<SceneObject>>& away, const char* field, int stage);
    int shown_ = -1;
};

} // namespace bq
