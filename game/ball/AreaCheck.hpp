#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

/// Records the pointer's contact with the catch area it sits on. Nothing reads it: the ball's
/// aiming makes its own point query.
class AreaCheck : public Component {
public:
    bool isChecking = false;
    Vec3 mousePos; // the pointer's world point, z 10

    void onMouseDown() override;
    void onMouseDrag() override;
    void onMouseUp() override;
    void onMouseExit() override;
};

} // namespace bq
