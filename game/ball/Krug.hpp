#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class AudioSource;

/// The ball's controller. For now only its shared flags.
class Krug : public Component {
public:
    /// The ball accepts aiming input.
    static inline bool canMove = true;
    /// The ball rests on the ground and no aim has begun since it last landed.
    static inline bool camm = true;
    /// A jump pad launched the ball and it has not landed yet.
    static inline bool jumping = false;
    /// The ball's own audio source (the falling whistle).
    static inline Handle<AudioSource> audioSource;
};

} // namespace bq
