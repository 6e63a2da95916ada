#pragma once
#include "platform/core/Color.hpp"
#include "platform/core/Fadeable.hpp"
#include "platform/render/Affine2.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/ShapeMesh.hpp"
#include "platform/render/Sprite.hpp"

namespace bq {

/// Draws a `Sprite` at its object's pose (interpolated when physics moves it), sized in world
/// units and scaled by the object's world scale. `color` tints the whole picture; its alpha is what
/// fades drive. Authored as `"sprite": {...}` or with the sprite's keys directly on the component.
class SpriteRenderer : public Renderer, public Fadeable {
public:
    Sprite sprite;
    Color color{255, 255, 255, 255};
    bool flipX = false, flipY = false;

    [[nodiscard]] float alpha() const override { return color.alphaF(); }
    void setAlpha(float alpha) override { color = color.withAlpha(alpha); }

    void draw(DrawList& list) override;

private:
    /// A large plain shape goes straight into a software target's rows; false when it cannot.
    bool fillDirect(DrawList& list, const Affine2& m, Color fill, Color other);

    ShapeMesh mesh_;
    ShapeMesh::Params built_;
    bool hasMesh_ = false;
    std::vector<int> strip_;              // this frame's fill triangles, kept to spare an allocation
    std::vector<Vec2> edge_, edgePixels_; // the shape's outline, local and this frame's on screen
};

} // namespace bq
