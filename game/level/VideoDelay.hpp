#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class CanvasGroup;
class Image;
class RawImage;

/// The parts of the tutorial video's panel, and the delay of its first playback. Whenever the
/// panel is switched on, the delay is due again; it starts preparing its clip at once, so the
/// clip is usually ready before the ball reaches the plank.
class VideoDelay : public Component {
public:
    float videoStartDelay = 0; // seconds before the first playback
    bool addDelayOnFirstPlay = false;
    Handle<Image> VideoBG;
    Handle<Image> videoOutline;
    Handle<RawImage> videoTexture;
    Handle<CanvasGroup> canvasGroup; // fades the whole panel

    void onEnable() override;
    void start() override;
};

} // namespace bq
