#include "platform/render/SpriteRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/SoftwareSurface.hpp"
#include "platform/render/TextureCache.hpp"

namespace bq {

BQ_COMPONENT(Renderer) { type.field("sortingOrder", &Renderer::sortingOrder); }

BQ_COMPONENT(SpriteRenderer) {
    type.base("Renderer")
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
    // Each setter holds its own copy of its key. The list has to agree with the names in
    // `setSpriteKey`, whose result is not looked at here.
    for (const char* key : {"shape", "size", "cornerRadius", "sides", "points", "outlineWidth", "gradient", "fill",
                            "gradientColor", "outlineColor", "texture"})
        type.field(key, [k = std::string(key)](SpriteRenderer& r, const nlohmann::json& j, LoadContext& ctx) {
            setSpriteKey(r.sprite, k, j, ctx);
        });
}

namespace {
Color tint(Color c, Color by) {
    // Adding 127 rounds to the nearest step: 10 by 200 is 2000, and 2127 / 255 gives 8 where plain
    // division gives 7. A white tint changes nothing.
    auto mul = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); };
    return {mul(c.r, by.r), mul(c.g, by.g), mul(c.b, by.b), mul(c.a, by.a)};
}
// Below this many pixels a shape costs SDL's triangles little, and drawing it apart would split a batch.
constexpr float kDirectArea = 64 * 64;
} // namespace

// The tests made here return before the list is flushed, so a shape they turn down does not split
// the batch.
bool SpriteRenderer::fillDirect(DrawList& list, const Affine2& m, Color fill, Color other) {
    // A window's renderer keeps its batches whole: it fills on the graphics card anyway.
    if (!SoftwareSurface::storesDirectly(list.renderer())) return false;
    const GradientKind g = sprite.shape.gradient;
    // Rows share one colour only when the gradient runs straight down the screen and is linear
    // over the whole shape, which a polygon's own points need not keep to.
    const bool upright = std::abs(m.b) < 1e-4f && std::abs(m.c) < 1e-4f;
    if (!(g == GradientKind::None ||
          (g == GradientKind::Vertical && upright && sprite.shape.kind != ShapeKind::Polygon)))
        return false;
    // The determinant turns the size into pixels: at 50 pixels a unit, a 2 by 1 shape covers 5000
    // and goes on, a 1 by 1 covers 2500 and stops. A polygon's extent comes from its points, so it
    // waits for the bounds below.
    if (std::abs(m.a * m.d - m.b * m.c) * sprite.shape.size.x * sprite.shape.size.y < kDirectArea &&
        sprite.shape.kind != ShapeKind::Polygon)
        return false;
    edgePixels_.clear();
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (const Vec2 p : edge_) {
        const Vec2 q = m.apply(p);
        edgePixels_.push_back(q);
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x), minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    if ((maxX - minX) * (maxY - minY) < kDirectArea) return false;
    const float half = std::abs(sprite.shape.size.y) * 0.5f;
    // The gradient's ends are the box's top and bottom after the transform. A flipped sprite gets
    // `topY` below `bottomY`, which `fillPolygon` copes with.
    const float topY = m.apply({0, half}).y, bottomY = m.apply({0, -half}).y;
    list.flush(); // what lies beneath lands first
    return SoftwareSurface::fillPolygon(list.renderer(), edgePixels_, fill, topY,
                                        g == GradientKind::None ? fill : other, bottomY);
}

void SpriteRenderer::draw(DrawList& list) {
    if (color.a == 0) return;
    if (!hasMesh_ || !(built_ == sprite.shape)) {
        mesh_ = ShapeMesh::build(sprite.shape);
        edge_ = ShapeMesh::edge(sprite.shape);
        edgePixels_.reserve(edge_.size());
        strip_.reserve(static_cast<std::size_t>(std::max(mesh_.ringSize - 2, 0)) * 3);
        built_ = sprite.shape;
        hasMesh_ = true;
    }
    if (mesh_.indices.empty()) return;

    Affine2 local = Affine2::renderOf(transform());
    if (flipX || flipY) local = local.after({flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, 0, 0});
    const float stretch =
        std::max(std::sqrt(local.a * local.a + local.b * local.b), std::sqrt(local.c * local.c + local.d * local.d));
    float reach = 0;
    for (const auto& v : mesh_.vertices)
        reach = std::max(reach, v.position.sqrLength());
    if (!list.visible({local.tx, local.ty}, std::sqrt(reach) * stretch)) return;

    const Affine2 m = list.worldToPixels().after(local);
    const Color fill = tint(sprite.fill, color), other = tint(sprite.gradientColor, color),
                edge = tint(sprite.outlineColor, color);
    const bool graded = sprite.shape.gradient != GradientKind::None;
    const bool opaque =
        fill.a == 255 && (!graded || other.a == 255) && (sprite.shape.outlineWidth <= 0 || edge.a == 255) &&
        (sprite.texture.kind == TextureKind::None || (sprite.texture.kind != TextureKind::Heart &&
                                                      sprite.texture.first.a == 255 && sprite.texture.second.a == 255));
    const bool outlined = sprite.shape.outlineWidth > 0;
    // A see-through fill goes direct too (a haze across the view is the dearest thing SDL's
    // triangles blend), unless outlined: the outline's ring runs into the fill's colour.
    const bool direct = sprite.texture.kind == TextureKind::None && (opaque || !outlined);
    if (direct && fillDirect(list, m, fill, other)) {
        if (!outlined) return;
        // The fill is in; the outline's ring, drawn over it, still goes as triangles.
        const int base = list.use(nullptr, true);
        for (const auto& v : mesh_.vertices)
            list.vertex(m.apply(v.position), v.outline ? edge : fill, v.uv);
        const std::size_t ring = std::min(edge_.size() * 6, mesh_.indices.size());
        for (std::size_t i = mesh_.indices.size() - ring; i + 2 < mesh_.indices.size(); i += 3)
            list.triangle(base + mesh_.indices[i], base + mesh_.indices[i + 1], base + mesh_.indices[i + 2]);
        return;
    }
    const int base = list.use(list.textures().get(sprite.texture), opaque);
    for (const auto& v : mesh_.vertices) {
        const Color c = v.outline ? edge : graded ? Color::lerp(fill, other, v.shade) : fill;
        list.vertex(m.apply(v.position), c, v.uv);
    }
    std::size_t from = 0;
    if (mesh_.ringSize >= 3) {
        // Cut the convex fill from its highest corner on screen, so the strip runs across the picture.
        int top = 0;
        float best = m.apply(mesh_.vertices[0].position).y;
        for (int i = 1; i < mesh_.ringSize; ++i)
            if (const float y = m.apply(mesh_.vertices[static_cast<std::size_t>(i)].position).y; y < best) {
                best = y;
                top = i;
            }
        strip_.clear();
        ShapeMesh::zigzag(mesh_.ringSize, top, strip_);
        for (std::size_t i = 0; i + 2 < strip_.size(); i += 3)
            list.triangle(base + strip_[i], base + strip_[i + 1], base + strip_[i + 2]);
        from = static_cast<std::size_t>(mesh_.ringSize - 2) * 3;
    }
    for (std::size_t i = from; i + 2 < mesh_.indices.size(); i += 3)
        list.triangle(base + mesh_.indices[i], base + mesh_.indices[i + 1], base + mesh_.indices[i + 2]);
}

} // namespace bq
