#pragma once
#include "platform/core/Color.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

class DrawList;

/// Blended shapes for the full moon's drawn layers, straight into a draw list in pixels: a quad
/// with a colour per corner (a rim that fades), and a disc that fades from its centre (a glow).
class NightDraw {
public:
    /// Corners in order round the edge, each with its own colour.
    static void quad(DrawList& list, const Vec2 (&corners)[4], const Color (&colors)[4]);
    /// `sides` slices from `inner` at the centre to `outer` at the edge.
    static void disc(DrawList& list, Vec2 centre, float radius, Color inner, Color outer, int sides);
};

} // namespace bq
