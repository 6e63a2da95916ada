#include "game/ui/HideSelf.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

BQ_COMPONENT(HideSelf) { type.oldName("DeActive"); type.method("DeActiveMe", &HideSelf::DeActiveMe); }

void HideSelf::DeActiveMe() { gameObject().setActive(false); }

} // namespace bq
