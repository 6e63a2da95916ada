#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Color.hpp"
#include "platform/render/ShapeMesh.hpp"
#include "platform/render/TextureRecipe.hpp"

namespace bq {

struct LoadContext;

/// A picture made by code: a shape, its paint and an optional generated texture. A value type, so
/// components can hold several and swap the one a renderer shows.
///   {"shape": "roundedBox", "size": [2, 1], "cornerRadius": 0.2, "fill": "#ffcc00",
///    "gradient": "vertical", "gradientColor": "#ff8800", "outlineWidth": 0.05, "outlineColor": "#000000",
///    "texture": {"kind": "stripes", "cells": 6}}
struct Sprite {
    ShapeMesh::Params shape;
    Color fill{255, 255, 255, 255};          // the main colour (the top, left or centre of a gradient)
    Color gradientColor{255, 255, 255, 255}; // the gradient's other end
    Color outlineColor{0, 0, 0, 255};
    TextureRecipe texture;

    bool operator==(const Sprite&) const = default;
};

void fromJson(const nlohmann::json& j, Sprite& out, LoadContext& ctx);
void fromJson(const nlohmann::json& j, ShapeKind& out, LoadContext& ctx);
void fromJson(const nlohmann::json& j, GradientKind& out, LoadContext& ctx);
/// Sets one key of a sprite description; returns false when the key is not a sprite's.
bool setSpriteKey(Sprite& sprite, const std::string& key, const nlohmann::json& value, LoadContext& ctx);

} // namespace bq
