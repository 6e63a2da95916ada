/*
 * Carries a text plank's settings over to the InfoPlank beside it, once, in awake(): the message
 * replaces the string of the first label under the plank's panel, and an unwanted arrow is hidden
 * and let go. Without a label it logs an error and changes neither.
 */
#include "game/level/InfoPlankText.hpp"

#include "game/level/InfoPlank.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/locale/LocalizeStringEvent.hpp"

namespace bq {

BQ_COMPONENT(InfoPlankText) {
    type.field("message", &InfoPlankText::message).field("showArrow", &InfoPlankText::showArrow);
}

namespace {
// Looks at the object itself, then its children depth first, so the earliest label in the tree
// wins.
LocalizeStringEvent* labelBelow(const SceneObject& o) {
    if (auto* l = o.getComponent<LocalizeStringEvent>()) return l;
    for (const SceneObject* ch : o.children())
        if (auto* l = labelBelow(*ch)) return l;
    return nullptr;
}
} // namespace

void InfoPlankText::awake() {
    InfoPlank* info = gameObject().getComponent<InfoPlank>();
    SceneObject* panel = info ? info->InfoText.get() : nullptr;
    LocalizeStringEvent* label = panel ? labelBelow(*panel) : nullptr;
    if (!label) {
        Log::error("InfoPlankText on \"", gameObject().name(), "\": field \"message\": ",
                   !info ? "no Info on the plank" : "its InfoText has no LocalizeStringEvent");
        return;
    }
    if (!message.isEmpty()) label->stringReference = message;
    if (!showArrow) {
        if (SceneObject* a = info->arrow.get()) a->setActive(false);
        info->arrow = nullptr;
    }
}

} // namespace bq
