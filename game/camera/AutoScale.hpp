#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

class Camera;

/// Fits the camera's zoom and the scale of listed objects to the screen at start, and again
/// whenever the window changes size. The reference screen is 2048 x 1535 pixels.
class AutoScale : public Component {
public:
    static constexpr float kReferenceWidth = 2048;
    static constexpr float kReferenceHeight = 1535;
    static constexpr float kWideSize = 5.5f; // orthographic size above an aspect of 1.75
    static constexpr float kNarrowSize = 8.56f;

    Handle<Camera> cam;
    std::vector<Handle<SceneObject>> toScale;  // by the larger of the two ratios
    std::vector<Handle<SceneObject>> toScaleW; // by the width ratio
    std::vector<Handle<SceneObject>> toScaleH; // by the height ratio

    void start() override;
    void lateUpdate() override;

private:
    void fit(int width, int height);
    int fittedWidth_ = 0, fittedHeight_ = 0;
};

} // namespace bq
