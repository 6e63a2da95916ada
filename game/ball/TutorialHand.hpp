#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// The tutorial hand that follows the finger. For now only its shared flag.
class TutorialHand : public Component {
public:
    /// The player holds an aim that began on the ball's catch area.
    static inline bool touching = false;
};

} // namespace bq
