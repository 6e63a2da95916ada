/*
 * Throws out a burst of particles, moves them under gravity and draws them as fading, resizing
 * polygons. play() replaces the whole set using its own random sequence, update() ages and moves
 * the particles and drops the expired ones, and draw() derives colour and size from each one's
 * age. Positions are in world space, so a burst stays where it started when its object moves on.
 */
#include "platform/render/ParticleBurst.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/DrawList.hpp"

namespace bq {

BQ_COMPONENT(ParticleBurst) {
    type.base("Renderer")
        .field("count", &ParticleBurst::count)
        .field("speedMin", &ParticleBurst::speedMin)
        .field("speedMax", &ParticleBurst::speedMax)
        .field("lifetime", &ParticleBurst::lifetime)
        .field("direction", &ParticleBurst::direction)
        .field("spread", &ParticleBurst::spread)
        .field("startSize", &ParticleBurst::startSize)
        .field("endSize", &ParticleBurst::endSize)
        .field("startColor", &ParticleBurst::startColor)
        .field("endColor", &ParticleBurst::endColor)
        .field("colors", &ParticleBurst::colors)
        .field("gravityScale", &ParticleBurst::gravityScale)
        .field("shape", &ParticleBurst::shape)
        .field("playOnEnable", &ParticleBurst::playOnEnable)
        .field("seed",
               [](ParticleBurst& p, const nlohmann::json& j, LoadContext& ctx) {
                   // Read as a signed number; a negative seed wraps to a large unsigned one.
                   int s = 0;
                   fromJson(j, s, ctx);
                   p.seed = static_cast<std::uint32_t>(s);
               })
        .method("Play", &ParticleBurst::play)
        .method("Stop", &ParticleBurst::stop);
}

namespace {
constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;
} // namespace

// A xorshift step on state_, which must not be zero. The low 24 bits give a value from 0 to 1,
// both ends included. Adding or reordering calls changes what a given seed produces.
float ParticleBurst::random() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0xffffff);
}

void ParticleBurst::play() {
    // Each play of the same burst differs, but a run replays exactly.
    state_ = (seed * 2654435761u) ^ (++plays_ * 40503u);
    // Xorshift can't leave zero: all later values would be 0 too.
    if (state_ == 0) state_ = 1;
    particles_.clear();
    // Negative counts give no particles, and huge ones are capped.
    const int n = std::clamp(count, 0, 4096);
    particles_.reserve(static_cast<std::size_t>(n));
    const Vec2 origin = transform().position().xy();
    for (int i = 0; i < n; ++i) {
        // Spread is the full width of the fan in degrees: direction 90 with spread 60 covers 60 to
        // 120.
        const float angle = (direction + (random() - 0.5f) * spread) * kPi / 180.0f;
        const float speed = speedMin + (speedMax - speedMin) * random();
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // Lives vary from 60 to 100 percent of lifetime, so the burst thins out gradually. The
        // floor keeps the division by life in draw() valid.
        p.life = std::max(0.01f, lifetime * (0.6f + 0.4f * random()));
        // The factor keeps the index in range when random() returns 1: with four colours 3.996
        // becomes 3. An empty list draws no random number.
        p.start = colors.empty() ? startColor : colors[static_cast<std::size_t>(random() * 0.999f * colors.size())];
        particles_.push_back(p);
    }
}

void ParticleBurst::onEnable() {
    if (playOnEnable) play();
}

void ParticleBurst::update() {
    const float dt = Time::deltaTime();
    const Vec2 g{0, -kGravity * gravityScale};
    for (Particle& p : particles_) {
        // Velocity changes first, so the move already uses this frame's gravity.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleBurst::draw(DrawList& list) {
    if (particles_.empty() || alpha_ <= 0) return;
    const Affine2& m = list.worldToPixels();
    const float ppu = m.scale();
    const int sides = shape == ShapeKind::Box ? 4 : 8;
    list.use(nullptr);
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        // Two steps: this one moves the alpha alone, the next the colour channels alone.
        Color c = Color::lerp(p.start, Color{p.start.r, p.start.g, p.start.b, endColor.a}, t);
        c = Color::lerp(c, Color{endColor.r, endColor.g, endColor.b, c.a}, t);
        // The burst's overall fade multiplies each particle's own.
        c.a = static_cast<std::uint8_t>(c.a * alpha_);
        if (c.a == 0) continue;
        // Sizes are diameters, hence the half.
        const float radius = 0.5f * (startSize + (endSize - startSize) * t);
        if (!list.visible(p.position, radius)) continue;
        const Vec2 centre = m.apply(p.position);
        // Fetched per particle, as the triangles below count from its centre vertex.
        const int base = list.use(nullptr);
        list.vertex(centre, c);
        for (int k = 0; k < sides; ++k) {
            // The half step puts a box's corners at 45, 135, 225 and 315 degrees, so it stands
            // upright instead of on a point.
            const float a = (static_cast<float>(k) + (sides == 4 ? 0.5f : 0.0f)) * 2 * kPi / static_cast<float>(sides);
            list.vertex(centre + Vec2{std::cos(a), std::sin(a)} * (radius * ppu), c);
        }
        // A fan around the centre; the wrap closes it, so with 8 sides the last triangle uses base
        // + 8 and base + 1.
        for (int k = 0; k < sides; ++k)
            list.triangle(base, base + 1 + k, base + 1 + (k + 1) % sides);
    }
}

} // namespace bq
