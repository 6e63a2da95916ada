#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

/// The follow camera. For now only its shared flags.
class CamF : public Component {
public:
    /// The camera follows the ball only while true.
    static inline bool prekidac = true;
    /// A copy of the camera's offset, published when the camera is created.
    static inline Vec3 offsetStatic{};
};

} // namespace bq
