#pragma once
#include <optional>
#include <string_view>

#include "platform/core/Color.hpp"

struct SDL_Surface;

namespace bq {

/// How a player with a red-green colour deficiency sees a picture: a 3x3 matrix on linear RGB
/// (full severity), so a designer can check that hazards still read by shape as well as colour.
class ColourVision {
public:
    enum class Kind { Normal, Deuteranopia, Protanopia };

    /// "deuteranopia" or "protanopia"; nothing for any other word.
    [[nodiscard]] static std::optional<Kind> parse(std::string_view name);
    [[nodiscard]] static Color simulate(Color c, Kind kind);
    /// Every pixel of a 32-bit surface, in place; alpha is kept.
    static void apply(SDL_Surface& surface, Kind kind);
};

} // namespace bq
