#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/ui/Graphic.hpp"

namespace bq {

/// Confetti over an interface element: paper pieces thrown up from the bottom of its rect that
/// flutter (their width swings as they turn) and fall back through it, once each time the
/// element is switched on; switched off, it is gone. Lengths are canvas units; it runs on unscaled time, so a paused
/// game still shows it. The same seed gives the same throw.
class Confetti : public Graphic {
public:
    int count = 80;
    float lifetime = 3.0f;                 // seconds; each piece lives 70..100 % of it
    float speedMin = 900, speedMax = 1500; // canvas units per second, upwards at the throw
    float spread = 50;                     // degrees either side of straight up
    float gravity = 1100;                  // canvas units per second², downwards
    Vec2 pieceSize{22, 12};                // canvas units
    float flutter = 3;                     // turns per second
    std::vector<Color> colors;             // each piece picks one; empty: the graphic's colour
    std::uint32_t seed = 11;

    void play();
    [[nodiscard]] bool isPlaying() const { return !pieces_.empty(); }
    [[nodiscard]] int aliveCount() const { return static_cast<int>(pieces_.size()); }

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void drawGraphic(const UiDrawContext& ctx, const UiRect& screen, float groupAlpha) override;

private:
    struct Piece {
        float startX = 0;      // where it was thrown from: a fraction of the rect's width from its centre
        Vec2 offset, velocity; // canvas units from there, y up
        float age = 0, life = 1, phase = 0;
        Color color;
    };
    float random(); // 0..1
    std::vector<Piece> pieces_;
    std::uint32_t state_ = 1;
};

} // namespace bq
