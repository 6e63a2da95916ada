#pragma once
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class RectTransform;
class Text;

/// The achievements screen: one row per achievement, in the table's order, with its localized
/// name, description and unlocked state as the cloud game services report it. Rows are copies of
/// `rowTemplate` (children "Name", "Description", "State" with texts, "Badge" with an image; the
/// row's own image is its background), made at the first enabling and refreshed at each enabling
/// and whenever the locale or an unlocked state changes.
class AchievementsScreen : public Component {
public:
    /// The scroll view's content; rows stack down from its top.
    Handle<RectTransform> content;
    Handle<SceneObject> rowTemplate;
    /// "{count} of {total} unlocked"; optional.
    Handle<Text> progress;
    float rowHeight = 150; // canvas units, gap included
    Color unlockedColor{58, 110, 72, 255};
    Color lockedColor{44, 58, 78, 255};
    Color unlockedBadge{255, 215, 94, 255};
    Color lockedBadge{96, 108, 124, 255};
    Color unlockedStateColor{255, 215, 94, 255}; // the "State" text
    Color lockedStateColor{154, 168, 184, 255};

    /// Hides the screen (its close control).
    void Close();
    /// Shows every row's current text and state.
    void Refresh();
    [[nodiscard]] int rowCount() const { return static_cast<int>(rows_.size()); }
    /// The row of the achievement at `index` in the table, once made.
    [[nodiscard]] SceneObject* row(int index) const;

    void onEnable() override;
    void update() override;
    void onDisable() override;

private:
    bool makeRows();
    [[nodiscard]] std::vector<bool> unlockedStates() const;

    std::vector<Handle<SceneObject>> rows_;
    int subscription_ = 0;
    std::vector<bool> shown_; // the unlocked states the rows show
};

} // namespace bq
