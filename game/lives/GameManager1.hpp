#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Signal.hpp"

namespace bq {

/// Hearts, lives, damage, death and respawn. For now only its shared flags.
class GameManager1 : public Component {
public:
    /// The ball is out of play: dead, in a portal, or inside the exit gate.
    static inline bool justDead = false;
    /// Play halted after the hearts ran out, until respawn or continue.
    static inline bool stopGame = false;
    /// The respawn point: the ball's own transform at level start, then the last checkpoint.
    static inline Handle<SceneObject> respawn;
    /// Raised when damage brings the hearts to 0 or below, before the death handling.
    static inline Signal<> OnDie;
};

} // namespace bq
