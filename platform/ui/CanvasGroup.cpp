/*
 * Registers the group's fields and answers, by walking up the parents, whether an object may be
 * interacted with.
 */
#include "platform/ui/CanvasGroup.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

BQ_COMPONENT(CanvasGroup) {
    type.field("alpha", &CanvasGroup::groupAlpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

bool CanvasGroup::allowsInteraction(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const auto* g = o->getComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) {
            // Tested before ignoreParentGroups, so a group that ignores its parents can still
            // forbid interaction itself.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    return true;
}

} // namespace bq
