#pragma once
#include <span>
#include <string>
#include <string_view>

#include "platform/ui/Graphic.hpp"

namespace bq {

/// One stroke of an icon, in a unit box (0,0 top left to 1,1), filled with an ink of the palette.
struct IconPart {
    enum class Shape { Rect, Rounded, Ellipse, TriangleRight, TriangleLeft, TriangleUp, TriangleDown, Line };
    Shape shape;
    float x, y, w, h; // a line runs from (x, y) to (w, h) with a thickness of a tenth of the box
    int ink;
};

/// A menu or achievement icon drawn from its recipe in the element's rect, in the game's colours
/// (bark, ball orange, gold, leaf green); a locked one draws in greys.
class MenuIcon : public Graphic {
public:
    std::string icon;
    bool locked = false;

    void setIcon(std::string name, bool isLocked) {
        icon = std::move(name);
        locked = isLocked;
    }
    void drawGraphic(const UiDrawContext& ctx, const UiRect& screen, float groupAlpha) override;

    /// The strokes of an icon by name; empty for a name that has none.
    [[nodiscard]] static std::span<const IconPart> recipe(std::string_view name);
    /// The ink a stroke is filled with, greyed and dimmed when locked.
    [[nodiscard]] static Color ink(int index, bool locked);
    /// The icon of an achievement's kind, from its key: "" for a key of no known kind.
    [[nodiscard]] static std::string forAchievement(std::string_view key);
};

} // namespace bq
