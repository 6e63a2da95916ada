#pragma once
#include <string>
#include <vector>

#include "game/level/TrianglePicture.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

class DrawList;
struct Affine2;
struct Dice;

/// The sky castle's scenery for `Decor`: "banner", "torch", "shield", "window", "statue" and
/// "flowerpot". The still parts go into the decor's own picture; cloth and flame are kept here and
/// stir by moving their vertices along a wave each frame, with no allocation once laid out.
class CastleDecor {
public:
    struct Colours {
        Color cloth, trim, pole, stone, leaf, petal;
    };

    [[nodiscard]] static bool knownKind(const std::string& kind);

    /// Lays out `kind` at `scale` world units (mirrored with `flip`); returns how far it reaches.
    float bake(const std::string& kind, float scale, bool flip, const Colours& c, Dice& dice, TrianglePicture& still);
    /// Adds the moving parts at `time` seconds.
    void draw(DrawList& list, const Affine2& local, float time);
    void clear();

private:
    struct Point {
        Vec2 rest;
        Vec2 sway;   // the offset at the wave's crest, world units
        float phase; // radians
        Color color;
    };
    struct Triangle {
        int a, b, c;
    };
    int point(Vec2 rest, Vec2 sway, float phase, Color color);
    /// A strip from `root` along `along`, `width` wide across `across`, narrowing by `taper` (0..1)
    /// to its end; its sway grows from nothing at the root to `stir` world units at the end.
    void cloth(Vec2 root, Vec2 along, Vec2 across, float length, float width, float taper, bool forked, Color color,
               float stir);

    std::vector<Point> points_;
    std::vector<Triangle> triangles_;
    float speed_ = 3; // radians per second
};

} // namespace bq
