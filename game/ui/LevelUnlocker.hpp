#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

/// Sets each level button locked, open or current from the saved reached level, once, when the
/// level selection starts: levels 1 to reached + 1 are open and the next one to play is current.
class LevelUnlocker : public Component {
public:
    std::vector<Handle<SceneObject>> levelButtons; // element j is level j + 1
    int levelsToUnlock = 2;                        // the reached level when nothing is saved
    bool devMode = false;                          // every level open, none current
    std::string LayerFlash1st;                     // sprite of the current level's button face
    int setLevelUnlock = 0;                        // what `SetUnlock` saves

    /// Saves `setLevelUnlock` as the reached level.
    void SetUnlock();
    /// Each button's state as `LevelUnlocker` set it: 'l' locked, 'o' open, 'c' current.
    [[nodiscard]] const std::string& states() const { return states_; }

    void start() override;

private:
    int levelReached = 0;
    std::string states_;
};

} // namespace bq
