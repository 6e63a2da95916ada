#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

/// Shows the settings panel once, off-screen, when the start scene opens, so that its language
/// set-up runs; half a second later puts it back, hidden, where it was authored.
class StartScene : public Component {
public:
    Handle<SceneObject> SettingPanel;

    void awake() override;
    void DeActive();
    /// The settings panel is shown off-screen for its set-up, not for the player.
    [[nodiscard]] bool settingUp() const { return settingUp_; }

private:
    void place(Vec2 at);
    Vec2 startTrans;
    bool settingUp_ = false;
};

} // namespace bq
