/*
 * Gets the tutorial video's panel ready when it is switched on. The panel's parts and delays are
 * registered here for other code to use.
 */
#include "game/level/VideoDelay.hpp"

#include "game/common/PrefsKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/video/VideoPlayer.hpp"

namespace bq {

BQ_COMPONENT(VideoDelay) {
    type.field("videoStartDelay", &VideoDelay::videoStartDelay)
        .field("addDelayOnFirstPlay", &VideoDelay::addDelayOnFirstPlay)
        .field("VideoBG", &VideoDelay::VideoBG)
        .field("videoOutline", &VideoDelay::videoOutline)
        .field("videoTexture", &VideoDelay::videoTexture)
        .field("canvasGroup", &VideoDelay::canvasGroup);
}

// Stored in the prefs, not in the component, and written again on each enable.
void VideoDelay::onEnable() { Engine::current().prefs().setInt(PrefsKeys::IsFirstTimeLoadingVideo, 0); }

void VideoDelay::start() {
    // Without a `VideoPlayer` on the same object nothing is prepared and nothing is logged.
    if (VideoPlayer* player = gameObject().getComponent<VideoPlayer>()) player->Prepare();
}

} // namespace bq
