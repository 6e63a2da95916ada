#pragma once
#include <functional>
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Coroutine.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

class AudioData;
class Canvas;
class CanvasGroup;
class PauseMenu;
class RawImage;
class VideoDelay;

/// An information plank: while the ball is inside its trigger it shows a hint, a message panel
/// with an optional blinking arrow or the tutorial video's panel, and fades it away when the
/// ball leaves. Every entry and exit starts fresh fades from a fixed alpha; a leave calls off a
/// video that is still waiting to show. A panel over the level (pause, a question, the end of the
/// level) hides the hint's canvas, whose light card would otherwise read through the panel's dim.
class InfoPlank : public Component {
public:
    static constexpr float kTextFade = 0.5f;   // seconds, the message and the arrow
    static constexpr float kBlink = 0.8f;      // seconds each way of the arrow's blink
    static constexpr float kBlinkDelay = 0.5f; // after the arrow's fade-in, before the blink
    static constexpr float kPreparePoll = 0.1f;

    Handle<SceneObject> InfoText; // message panel (its first child fades), or the video panel
    Handle<SceneObject> arrow;    // optional, text planks
    std::shared_ptr<AudioData> infoPlank;
    Handle<CanvasGroup> videoInforText; // the video's caption

    void start() override;
    void lateUpdate() override;
    void onTriggerEnter2D(Collider2D& other) override;
    void onTriggerExit2D(Collider2D& other) override;

    /// Shows or hides a text hint; `callback` runs once the hide has finished.
    void ActiveInforText(bool active, std::function<void()> callback = nullptr);
    /// Switches the video panel on, waits out the first-play delay, prepares and plays, fades in.
    Task prepareVideo();
    /// Fades the video panel and its caption in or out. The image, action and `forceActive` are
    /// kept for the callers' sake and change nothing.
    Task VideoFade(Handle<RawImage> image, bool active, std::function<void()> action = nullptr,
                   bool forceActive = false);

    [[nodiscard]] bool isVideoPlank() const { return videoTut; }

private:
    friend struct InfoPlankFields;
    [[nodiscard]] CanvasGroup* messageGroup() const;
    void blinkArrow();

    bool videoTut = false;
    float fadetime = 0.5f;
    Handle<VideoDelay> videoDelay;
    Handle<Canvas> hintCanvas_;
    Handle<PauseMenu> panels_;
    bool lookedForPanels_ = false;
    CoroutineId videoShowing_ = 0; // the sequence that will fade the panel in, while it waits
};

} // namespace bq
