#pragma once
#include <array>

#include "game/level/TrianglePicture.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Handle.hpp"
#include "platform/render/Renderer.hpp"

namespace bq {

class Portal;

/// Draws a portal as a turning swirl in its pair's colour, and a ring of the same colour where it
/// lets the ball out. Portals that send the ball to the same place share a pair; each other place
/// in the level has its own colour and its own number of swirl arms, so a network's pairs tell
/// apart by shape as well. It only draws: the portal's collider and timing are the Portal's.
class PortalLook : public Renderer {
public:
    static constexpr int kPairs = 5;
    static const std::array<Color, kPairs>& palette();

    void start() override;
    void draw(DrawList& list) override;

    /// Which pair this portal belongs to (0 until started) and its colour.
    [[nodiscard]] int pair() const { return pair_; }
    [[nodiscard]] Color pairColour() const { return palette()[static_cast<std::size_t>(pair_ % kPairs)]; }
    /// The colour the exit ring is drawn in (the pair's).
    [[nodiscard]] Color exitColour() const { return exitColour_; }

private:
    void bake();
    Handle<Portal> portal_;
    TrianglePicture swirl_, ring_;
    int pair_ = 0;
    Color exitColour_;
};

} // namespace bq
