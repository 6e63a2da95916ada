#pragma once

namespace bq {

/// The levels the game ships with: the build list's level slots whose map is made. Other lists
/// name levels still to come, so a count said to a player is taken here rather than written down.
class ShippedLevels {
public:
    static constexpr int kFirstLevelSlot = 2; // slot 0 is the start scene, 1 the level selection

    [[nodiscard]] static int count();
};

} // namespace bq
