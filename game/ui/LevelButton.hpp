#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Transition;

/// A level button: loads its level through the scene's `Transition`. The lock is the "Locked"
/// overlay's business (it takes the press), not this component's.
class LevelButton : public Component {
public:
    int buildIndex = 2; // the build index this button loads (level n: n + 1)
    Handle<Transition> transition;

    void LoadLevel();
    void start() override;
};

} // namespace bq
