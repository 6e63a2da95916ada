/*
 * Hides its own object through a method registered by name, for a control to call.
 */
#include "game/ui/DeActive.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

BQ_COMPONENT(DeActive) { type.method("DeActiveMe", &DeActive::DeActiveMe); }

void DeActive::DeActiveMe() { gameObject().setActive(false); }

} // namespace bq
