#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Fadeable.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/ShapeMesh.hpp"

namespace bq {

/// A burst of particles thrown from the object's position: a ball bursting, a checkpoint passed,
/// a bird freed, confetti. Particles live in world space, move on scaled time (they hang while the
/// game is paused) and fade from `startColor` to `endColor`. The same seed gives the same burst.
/// Restart a burst by deactivating and activating its object (`playOnEnable`), or call `play`.
class ParticleBurst : public Renderer, public Fadeable {
public:
    int count = 24;
    float speedMin = 2.0f, speedMax = 5.0f;   // world units per second
    float lifetime = 1.0f;                    // seconds; each particle lives 60..100 % of it
    float direction = 90.0f, spread = 360.0f; // degrees: the centre of the cone and its width
    float startSize = 0.2f, endSize = 0.05f;  // world units across
    Color startColor{255, 255, 255, 255};
    Color endColor{255, 255, 255, 0};
    std::vector<Color> colors;           // when set, each particle picks one as its start colour
    float gravityScale = 1.0f;           // times 9.81 world units per second², downwards
    ShapeKind shape = ShapeKind::Circle; // circle or box
    bool playOnEnable = true;
    std::uint32_t seed = 7;

    void play();
    void stop() { particles_.clear(); }
    [[nodiscard]] bool isPlaying() const { return !particles_.empty(); }
    [[nodiscard]] int aliveCount() const { return static_cast<int>(particles_.size()); }

    /// Multiplies every particle's alpha (fade tweens).
    [[nodiscard]] float alpha() const override { return alpha_; }
    void setAlpha(float a) override { alpha_ = a < 0 ? 0 : a > 1 ? 1 : a; }

    void onEnable() override;
    void update() override;
    void draw(DrawList& list) override;

private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 1;
        Color start;
    };
    float random(); // 0..1
    std::vector<Particle> particles_;
    std::uint32_t state_ = 0;
    std::uint32_t plays_ = 0;
    float alpha_ = 1;
};

} // namespace bq
