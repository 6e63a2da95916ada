#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Fadeable.hpp"

namespace bq {

/// Fades, locks or lets clicks through a whole subtree: its alpha multiplies every graphic below,
/// `interactable` false disables the buttons below, `blocksRaycasts` false lets the pointer pass.
class CanvasGroup : public Component, public Fadeable {
public:
    float groupAlpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Ignores the groups above this one.
    bool ignoreParentGroups = false;

    [[nodiscard]] float alpha() const override { return groupAlpha; }
    void setAlpha(float a) override { groupAlpha = a; }

    /// True when no live group at or above `object` forbids interaction.
    [[nodiscard]] static bool allowsInteraction(const SceneObject& object);
};

} // namespace bq
