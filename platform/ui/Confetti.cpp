/*
 * Throws a burst of paper pieces and draws them as flat rectangles. play() fills the list from a
 * seeded generator, update() moves and ages the pieces in canvas units, and drawGraphic() places
 * them relative to the element's current screen rect, so they follow when it moves. Expired pieces
 * leave the list, and nothing refills it until play() runs again.
 */
#include "platform/ui/Confetti.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/UiPainter.hpp"

namespace bq {

BQ_COMPONENT(Confetti) {
    type.base("Graphic")
        .field("count", &Confetti::count)
        .field("lifetime", &Confetti::lifetime)
        .field("speedMin", &Confetti::speedMin)
        .field("speedMax", &Confetti::speedMax)
        .field("spread", &Confetti::spread)
        .field("gravity", &Confetti::gravity)
        .field("pieceSize", &Confetti::pieceSize)
        .field("flutter", &Confetti::flutter)
        .field("colors", &Confetti::colors)
        .field("seed",
               [](Confetti& c, const nlohmann::json& j, LoadContext& ctx) {
                   int s = 0;
                   fromJson(j, s, ctx);
                   c.seed = static_cast<std::uint32_t>(s);
               })
        .method("Play", &Confetti::play);
}

namespace {
constexpr float kPi = 3.14159265f;
}

// A xorshift generator: a nonzero state never reaches zero. The low 24 bits fit a float exactly,
// and the result can be exactly 1.
float Confetti::random() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0xffffff);
}

void Confetti::play() {
    state_ = seed * 2654435761u;
    // Seed 0 gives state 0, from which random() would return 0 for ever.
    if (state_ == 0) state_ = 1;
    pieces_.clear();
    pieces_.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        Piece p;
        // Two cannons a third of the way in from each side, thrown towards the middle and over the panel.
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        p.startX = side * (0.25f + 0.1f * random());
        // At spread 50 the left side (-1) throws at 75 down to 40 degrees, so to the right; the
        // other side mirrors it at 105 to 140.
        const float angle = (90.0f + side * spread * (0.3f + 0.7f * random())) * kPi / 180.0f;
        const float speed = speedMin + (speedMax - speedMin) * random();
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.life = lifetime * (0.7f + 0.3f * random());
        p.phase = random();
        // The 0.999 keeps a random() of 1 inside the list: with 4 colours, 3.996 picks index 3. An
        // empty list draws no number, which shifts the numbers later pieces get.
        p.color = colors.empty() ? color : colors[static_cast<std::size_t>(random() * 0.999f * colors.size())];
        pieces_.push_back(p);
    }
}

void Confetti::onEnable() { play(); }

void Confetti::onDisable() { pieces_.clear(); }

void Confetti::update() {
    const float dt = Time::unscaledDeltaTime();
    for (Piece& p : pieces_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        // The floor of 0 stops a frame longer than 2/3 second from reversing the sideways motion.
        p.velocity.x *= std::max(0.0f, 1.0f - 1.5f * dt); // paper slows in the air
        p.velocity.y = std::max(p.velocity.y, -350.0f);   // and falls at a flutter, not a drop
        p.offset = p.offset + p.velocity * dt;
        p.phase += flutter * dt;
    }
    std::erase_if(pieces_, [](const Piece& p) { return p.age >= p.life; });
}

void Confetti::drawGraphic(const UiDrawContext& ctx, const UiRect& screen, float groupAlpha) {
    const float s = ctx.scale;
    const Vec2 origin{screen.x + screen.w * 0.5f, screen.y + screen.h};
    for (const Piece& p : pieces_) {
        // Fades over the last half second of life: 0.25 seconds left gives 0.5.
        const float fade = std::clamp((p.life - p.age) / 0.5f, 0.0f, 1.0f);
        const float alpha = groupAlpha * fade * p.color.alphaF() * drawColor(1).alphaF();
        // Phase counts whole turns, so a piece is edge on at 0.25 and 0.75; the 2 pixel minimum
        // below keeps it visible there.
        const float turn = std::abs(std::cos(p.phase * 2 * kPi));
        const float w = std::max(2.0f, pieceSize.x * s * turn), h = pieceSize.y * s;
        const float x = origin.x + p.startX * screen.w + p.offset.x * s;
        const float y = origin.y - p.offset.y * s;
        UiPainter::fillRect(ctx.renderer, {x - w * 0.5f, y - h * 0.5f, w, h}, p.color.withAlpha(alpha));
    }
}

} // namespace bq
