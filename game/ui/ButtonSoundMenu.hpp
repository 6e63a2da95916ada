#pragma once
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class AudioData;
class Button;

/// A menu sound: on a button it sounds on each click; on a panel it sounds each time the panel
/// is shown, except the settings panel's silent showing at start.
class ButtonSoundMenu : public Component {
public:
    bool activePanel = false;
    bool settingPanel = false;
    std::shared_ptr<AudioData> button2;

    void onEnable() override;

private:
    void play();
    bool soundst = false;
    Handle<Button> button;
};

} // namespace bq
