#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Color.hpp"

namespace bq {

struct LoadContext;

enum class TextureKind { None, Checker, Stripes, Dots, Noise, Heart, Stars };

/// A texture made by code from a few numbers, so art needs no image files:
/// `{"kind": "checker", "cells": 4, "colors": ["#ffffff", "#c0c0c0"], "size": 64, "seed": 1}`.
/// The sprite's colours tint it. A heart is an icon rather than a pattern: the first colour fills it, the
/// second is its rim, and around it the texture is transparent. Stars are a night sky: the first colour at
/// the top fading to the second at the bottom, with `cells` × `cells` ÷ 4 small white stars, fewer near the horizon.
struct TextureRecipe {
    TextureKind kind = TextureKind::None;
    Color first{255, 255, 255, 255};
    Color second{160, 160, 160, 255};
    int cells = 4; // checker squares, stripes or dots across the texture
    int size = 64; // pixels along each side
    std::uint32_t seed = 1;

    bool operator==(const TextureRecipe&) const = default;
    /// A key that names the texture in a cache.
    [[nodiscard]] std::string key() const;
    /// RGBA bytes, `size × size`, rows from the top.
    [[nodiscard]] std::vector<std::uint8_t> pixels() const;
};

void fromJson(const nlohmann::json& j, TextureRecipe& out, LoadContext& ctx);

} // namespace bq
