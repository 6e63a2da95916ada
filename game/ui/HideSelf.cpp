/*
 * Registers a component whose one method, callable by name as "Hide", switches off the object
 * carrying it.
 */
#include "game/ui/HideSelf.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

BQ_COMPONENT(HideSelf) {
    type.oldName("DeActive");
    type.oldMethodName("DeActiveMe", "Hide");
    type.method("Hide", &HideSelf::Hide);
}

void HideSelf::Hide() { gameObject().setActive(false); }

} // namespace bq
