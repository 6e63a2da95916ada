/*
 * Plays the cue `button2` at this object's position, with the trigger chosen at enabling: with
 * `activePanel` off it subscribes to the object's Button, with it on the enabling itself is the
 * trigger.
 */
#include "game/ui/ButtonSoundMenu.hpp"

#include "game/audio/AudioData.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Button.hpp"

namespace bq {

BQ_COMPONENT(ButtonSoundMenu) {
    type.field("activePanel", &ButtonSoundMenu::activePanel)
        .field("settingPanel", &ButtonSoundMenu::settingPanel)
        .field("button2", &ButtonSoundMenu::button2);
}

void ButtonSoundMenu::play() {
    if (button2) button2->Play(transform().position());
}

void ButtonSoundMenu::onEnable() {
    if (!activePanel) {
        button = Handle<Button>(gameObject().getComponent<Button>());
        Button* b = button.get();
        if (!b) {
            Log::error("ButtonSoundMenu on \"", gameObject().name(), "\": no Button on the object; no click sound");
            return;
        }
        // One more listener at every enabling; the handle keeps a destroyed sound quiet.
        b->addListener([self = Handle<ButtonSoundMenu>(this)] {
            if (ButtonSoundMenu* s = self.get()) s->play();
        });
        return;
    }
    // `soundst` starts false, so a settings panel's first enabling only sets it and stays silent,
    // while the second and later ones play. Other panels play from the first.
    if (!settingPanel || soundst)
        play();
    else
        soundst = true;
}

} // namespace bq
