#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class PauseMenu;

/// Offers easy mode, once per installation, to a player who has spent a minute in a level or
/// died in it: shows the question panel; a yes opens the pause panel with a finger pointing at
/// its easy-mode toggle.
class PauseMenuActivityChecker : public Component {
public:
    static constexpr float timeToAskMode = 60.0f; // seconds of level time

    Handle<SceneObject> tutorialFinger;
    Handle<SceneObject> itemToAsk;
    Handle<PauseMenu> pauseMenu;
    std::vector<Handle<SceneObject>> objectsEnableToCheck; // the clock stands still while one is up
    bool ignore = false;

    float levelTime = 0;
    bool wasAsked = false;
    bool wasDiedOnce = false;

    /// The answer, global: 1 once the question has been answered.
    [[nodiscard]] static bool WasAskedToChangeMode();
    static void setWasAskedToChangeMode(bool asked);

    void CustomUpdate(float deltaTime);

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void onAnswer(bool yes);
    void show(const Handle<SceneObject>& object, const char* field, bool shown);
    int answerId_ = 0, toggleId_ = 0;
};

} // namespace bq
