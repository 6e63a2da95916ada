/*
 * Turns shape parameters into a triangle mesh. The outline comes first, as a counter-clockwise
 * ring of points, and the fill is then cut from that ring in one of three ways: ear clipping for a
 * polygon with its own points, a fan around the centre for a radial gradient, a zigzag strip
 * otherwise. An outline, when asked for, is appended after the fill as a band of quads with
 * vertices of its own. The winding matters throughout, because the ear test and the inward normals
 * both read "left of the edge" as inside.
 */
#include "platform/render/ShapeMesh.hpp"

#include <algorithm>
#include <cmath>

namespace bq {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kCircleSegments = 40;
constexpr int kCornerSegments = 8;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive for counter-clockwise points with y up, negative for clockwise. The unit
// square from (0,0) gives cross products 0, 1, 1, 0, so an area of 1.
float signedArea(const std::vector<Vec2>& poly) {
    float a = 0;
    for (std::size_t i = 0; i < poly.size(); ++i)
        a += cross(poly[i], poly[(i + 1) % poly.size()]);
    return a * 0.5f;
}

void arc(std::vector<Vec2>& out, Vec2 centre, Vec2 radius, float from, float to, int segments) {
    // Both ends are included, so n segments give n + 1 points.
    for (int i = 0; i <= segments; ++i) {
        const float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({centre.x + radius.x * std::cos(t), centre.y + radius.y * std::sin(t)});
    }
}

// Needs a, b, c counter-clockwise. A point on the border counts as inside.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}

float shadeAt(GradientKind g, Vec2 p, Vec2 half, bool centre) {
    switch (g) {
    case GradientKind::Vertical:
        // With half.y = 1, y = 1 gives 0 and y = -1 gives 1.
        return std::clamp(0.5f - p.y / (2 * half.y), 0.0f, 1.0f); // main colour on top
    case GradientKind::Horizontal:
        return std::clamp(0.5f + p.x / (2 * half.x), 0.0f, 1.0f);
    case GradientKind::Radial:
        // The triangles' interpolation makes the gradient, from 0 at the fan's hub to 1 on the
        // ring.
        return centre ? 0.0f : 1.0f;
    case GradientKind::None:
        break;
    }
    return 0;
}

} // namespace

std::vector<Vec2> ShapeMesh::edge(const Params& p) {
    // The absolute value keeps the winding: one negative axis would otherwise mirror the ring to
    // clockwise.
    const Vec2 h{std::abs(p.size.x) * 0.5f, std::abs(p.size.y) * 0.5f};
    std::vector<Vec2> out;
    switch (p.kind) {
    case ShapeKind::Box:
        out = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
        break;
    case ShapeKind::Circle:
        arc(out, {0, 0}, h, 0, 2 * kPi, kCircleSegments);
        out.pop_back(); // the last point repeats the first
        break;
    case ShapeKind::RoundedBox:
    case ShapeKind::Capsule: {
        const float r =
            p.kind == ShapeKind::Capsule ? std::min(h.x, h.y) : std::clamp(p.cornerRadius, 0.0f, std::min(h.x, h.y));
        // Without a radius each corner arc would shrink to a single point, so the plain box is
        // used.
        if (r <= 0) {
            Params box = p;
            box.kind = ShapeKind::Box;
            return edge(box);
        }
        const int n = p.kind == ShapeKind::Capsule ? kCircleSegments / 2 : kCornerSegments;
        // Four quarter turns, starting at the bottom right, keep the ring counter-clockwise. A
        // capsule of size 2 by 1 has r = 0.5, so the first two arcs meet at (1, 0) and share that
        // point.
        arc(out, {h.x - r, -h.y + r}, {r, r}, -kPi / 2, 0, n);
        arc(out, {h.x - r, h.y - r}, {r, r}, 0, kPi / 2, n);
        arc(out, {-h.x + r, h.y - r}, {r, r}, kPi / 2, kPi, n);
        arc(out, {-h.x + r, -h.y + r}, {r, r}, kPi, 1.5f * kPi, n);
        // Corners that meet (a capsule's flat sides of zero length) leave duplicate points.
        std::vector<Vec2> clean;
        for (Vec2 q : out)
            if (clean.empty() || (q - clean.back()).sqrLength() > 1e-10f) clean.push_back(q);
        // The ring is closed implicitly, so a last point equal to the first would leave an edge of
        // zero length, which has no normal for the outline.
        if (clean.size() > 1 && (clean.front() - clean.back()).sqrLength() <= 1e-10f) clean.pop_back();
        out = std::move(clean);
        break;
    }
    case ShapeKind::Triangle:
        out = {{-h.x, -h.y}, {h.x, -h.y}, {0, h.y}};
        break;
    case ShapeKind::Polygon:
        if (p.points.size() >= 3) {
            out = p.points;
            if (signedArea(out) < 0) std::reverse(out.begin(), out.end());
        } else {
            // Fewer than three points are ignored and a regular polygon is made, with at least
            // three sides.
            const int n = std::max(3, p.sides);
            for (int i = 0; i < n; ++i) {
                const float t = kPi / 2 + 2 * kPi * static_cast<float>(i) / static_cast<float>(n); // a corner on top
                out.push_back({h.x * std::cos(t), h.y * std::sin(t)});
            }
        }
        break;
    }
    return out;
}

// Each step moves one side of the strip a corner onwards, lo and hi in turn, until they meet. For
// n = 5 and top = 0 this gives (0,1,4), (1,2,4), (2,3,4): n - 2 triangles, appended to what out
// already holds.
void ShapeMesh::zigzag(int n, int top, std::vector<int>& out) {
    if (n < 3) return;
    int lo = (top + 1) % n, hi = (top + n - 1) % n;
    out.insert(out.end(), {top, lo, hi});
    for (int k = 1; k < n - 2; ++k) {
        if (k % 2) {
            const int next = (lo + 1) % n;
            out.insert(out.end(), {lo, next, hi});
            lo = next;
        } else {
            const int next = (hi + n - 1) % n;
            out.insert(out.end(), {lo, next, hi});
            hi = next;
        }
    }
}

std::vector<int> ShapeMesh::triangulate(const std::vector<Vec2>& poly) {
    std::vector<int> out;
    std::vector<int> left(poly.size());
    for (std::size_t i = 0; i < poly.size(); ++i)
        left[i] = static_cast<int>(i);
    // Each pass clips one corner or stops, so this limit is a backstop against endless looping.
    int guard = static_cast<int>(poly.size() * poly.size()) + 8;
    while (left.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const int ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
            const Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            // Corners on a straight line are passed over here too, since their cross product is 0.
            if (cross(b - a, c - b) <= 0) continue; // reflex corner: not an ear
            bool empty = true;
            for (int j : left)
                if (j != ia && j != ib && j != ic && insideTriangle(poly[j], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Removing the ear's tip leaves a smaller polygon with the same winding, and the
            // search starts again from its first corner.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break; // self-intersecting: draw what could be cut
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

ShapeMesh ShapeMesh::build(const Params& p) {
    ShapeMesh m;
    const std::vector<Vec2> ring = edge(p);
    // A tiny capsule can merge into a single point; the empty mesh it gives makes
    // SpriteRenderer::draw return early.
    if (ring.size() < 3) return m;
    Vec2 lo = ring[0], hi = ring[0];
    for (Vec2 q : ring) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    // Measured from the ring, because a polygon's own points take no notice of size. The lower
    // limit keeps the divisions for uv and shade away from zero on a flat shape.
    const Vec2 half{std::max((hi.x - lo.x) * 0.5f, 1e-6f), std::max((hi.y - lo.y) * 0.5f, 1e-6f)};
    auto vertex = [&](Vec2 q, bool centre, bool outline) {
        m.vertices.push_back(
            {q, {q.x / (2 * half.x) + 0.5f, 0.5f - q.y / (2 * half.y)}, shadeAt(p.gradient, q, half, centre), outline});
    };

    const bool custom = p.kind == ShapeKind::Polygon && p.points.size() >= 3;
    const int n = static_cast<int>(ring.size());
    if (custom) {
        // A designer's polygon may be concave: cut it into ears instead of a fan.
        for (Vec2 q : ring)
            vertex(q, false, false);
        m.indices = triangulate(ring);
    } else if (p.gradient == GradientKind::Radial) {
        // A radial gradient needs its centre colour at the centre: a fan.
        vertex({0, 0}, true, false);
        for (Vec2 q : ring)
            vertex(q, false, false);
        for (int i = 0; i < n; ++i)
            m.indices.insert(m.indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    } else {
        // Every generated shape is convex.
        for (Vec2 q : ring)
            vertex(q, false, false);
        zigzag(n, 0, m.indices);
        // Set for this cut alone: in the fan vertex 0 is the centre, and an own polygon may be
        // concave, so neither may be cut again with zigzag.
        m.ringSize = n;
    }

    if (p.outlineWidth > 0) {
        const float w = std::min(p.outlineWidth, std::min(half.x, half.y));
        // The outline repeats the ring's points as new vertices, because the outline flag and the
        // fill's shade belong to the vertex.
        const int base = static_cast<int>(m.vertices.size());
        for (int i = 0; i < n; ++i) {
            const Vec2 prev = ring[(i + n - 1) % n], cur = ring[i], next = ring[(i + 1) % n];
            const Vec2 d1 = (cur - prev).normalized(), d2 = (next - cur).normalized();
            // Inward normals of a counter-clockwise ring point left of each edge.
            const Vec2 n1{-d1.y, d1.x}, n2{-d2.y, d2.x};
            Vec2 miter = (n1 + n2).normalized();
            const float cosHalf = Vec2::dot(miter, n1);
            // Dividing by the cosine keeps the band w wide along both edges: a right angle gives w
            // / 0.707, about 1.41 w. The cap of 4 w is what the formula reaches at 0.25, so the
            // length does not jump there.
            const float len = cosHalf > 0.25f ? w / cosHalf : w * 4; // cap sharp corners
            // Where the ring doubles back, the two normals cancel and leave no direction, so the
            // first one stands in.
            if (miter.sqrLength() == 0) miter = n1;
            vertex(cur, false, true);
            vertex(cur + miter * len, false, true);
        }
        for (int i = 0; i < n; ++i) {
            const int o0 = base + 2 * i, i0 = o0 + 1, o1 = base + 2 * ((i + 1) % n), i1 = o1 + 1;
            // Six indices for each ring edge, placed last: SpriteRenderer::draw finds the outline
            // by counting edge points times six back from the end.
            m.indices.insert(m.indices.end(), {o0, o1, i1, o0, i1, i0});
        }
    }
    return m;
}

} // namespace bq
