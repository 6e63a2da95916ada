#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Button;
class StartScene;

/// The start scene's back action (Escape, Android's Back): it presses the closing control of the
/// innermost panel that is up, so closing by the key does what the player's click does; with no
/// panel up it asks whether to quit. A quit ends the game as closing the window does.
class StartSceneBack : public Component {
public:
    /// Each panel's closing control, innermost panel first; the first one shown is pressed.
    std::vector<Handle<Button>> closers;
    /// The question asked before quitting; its own "stay" control should be among `closers`.
    Handle<SceneObject> quitPanel;
    /// While its settings panel is shown off-screen at start, that panel is not up for the player.
    Handle<StartScene> startScene;

    /// The quit question's controls.
    void Quit();
    void Stay();

    void update() override;
};

} // namespace bq
