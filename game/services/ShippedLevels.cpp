#include "game/services/ShippedLevels.hpp"

#include <string>

#include "platform/core/SceneManager.hpp"
#include "platform/services/HouseAdOverlay.hpp"

namespace bq {

namespace {
// Every program links the game whole, so every advert it shows says the count of its own levels.
[[maybe_unused]] const bool kFillSet =
    (HouseAdOverlay::setFill("levels", [] { return std::to_string(ShippedLevels::count()); }), true);
} // namespace

int ShippedLevels::count() {
    int made = 0;
    for (int slot = kFirstLevelSlot; slot < SceneManager::sceneCountInBuildSettings(); ++slot)
        if (SceneManager::isMade(slot)) ++made;
    return made;
}

} // namespace bq
