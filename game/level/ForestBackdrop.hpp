#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class SpriteRenderer;

/// The forest island's light, chosen per level by the map's `backdrop` property, so the stage moves
/// on as the player does: "morning", "noon" (the island as its palette paints it), "evening",
/// "rain" and "mist". Runs after `StageLook` on the same object and relights what it painted; on
/// the other stages it leaves the backdrop alone.
class ForestBackdrop : public Component {
public:
    std::string backdrop = "noon";

    /// The names a map may give, in the order a designer meets them.
    [[nodiscard]] static const std::vector<std::string_view>& names();

    void awake() override;
    void update() override;

private:
    void addRain();
    void addMist(Color haze);
    std::vector<Handle<SceneObject>> drops_;
};

} // namespace bq
