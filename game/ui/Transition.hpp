#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// Scene changes behind the covering animation. For now its shared flag and the level index.
class Transition : public Component {
public:
    /// The next scene change plays no button sound.
    static inline bool useReplaySound = false;

    /// The build index of the active scene.
    [[nodiscard]] static int LevelIndex();
};

} // namespace bq
