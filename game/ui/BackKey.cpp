/*
 * Polls the back key on each update and hands a press to the Button on the same object, logging an
 * error when there is none.
 */
#include "game/ui/BackKey.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"

namespace bq {

BQ_COMPONENT(BackKey) {}

void BackKey::update() {
    if (!Input::backButtonDown()) return;
    if (Button* button = gameObject().getComponent<Button>())
        button->press();
    else
        Log::error("BackKey on \"", gameObject().name(), "\": no Button to press");
}

} // namespace bq
