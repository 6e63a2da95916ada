/*
 * Shows a hint while the ball is inside the trigger and hides it when the ball leaves. With
 * `videoTut` unset, entering and leaving go through ActiveInforText(), which fades the message and
 * an arrow. With it set, entering runs prepareVideo(), which waits for the player and then starts
 * VideoFade(), and leaving stops that sequence and fades out. The show and hide fades begin with
 * restart(), so a new one replaces what was running on the same target. lateUpdate() separately
 * hides the hint's canvas under open menu panels.
 */
#include "game/level/InfoPlank.hpp"

#include "game/audio/AudioData.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/level/VideoDelay.hpp"
#include "game/ui/PauseMenu.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Tween.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/video/VideoPlayer.hpp"

namespace bq {

struct InfoPlankFields {
    static void describe(TypeBuilder<InfoPlank>& type) {
        type.field("InfoText", &InfoPlank::InfoText)
            .field("arrow", &InfoPlank::arrow)
            .field("infoPlank", &InfoPlank::infoPlank)
            .field("videoTut", &InfoPlank::videoTut)
            .field("videoInforText", &InfoPlank::videoInforText)
            .field("fadetime", &InfoPlank::fadetime);
    }
};

BQ_COMPONENT(InfoPlank) {
    type.oldName("Info");
    InfoPlankFields::describe(type);
}

namespace {
/// Stops what fades `target` and sets its alpha, so a new fade starts from a fixed value.
template <class T> T* restart(T* target, float alpha) {
    // Null passes through, so callers can find, reset and test a target in one `if`.
    if (!target) return nullptr;
    Tweens::kill(*target);
    target->setAlpha(alpha);
    return target;
}

SpriteRenderer* arrowSprite(const Handle<SceneObject>& arrow) {
    SceneObject* a = arrow.get();
    return a ? a->getComponentInChildren<SpriteRenderer>() : nullptr;
}
} // namespace

void InfoPlank::start() {
    if (SceneObject* panel = InfoText.get()) videoDelay = Handle<VideoDelay>(panel->getComponent<VideoDelay>());
    if (!InfoText) Log::error("Info on \"", gameObject().name(), "\": field \"InfoText\" is not set");
}

void InfoPlank::lateUpdate() {
    // Climbs from the panel to the nearest Canvas at or above it; a failed search is tried again
    // on the next frame.
    if (!hintCanvas_)
        for (SceneObject* o = InfoText.get(); o && !hintCanvas_; o = o->parent())
            hintCanvas_ = Handle<Canvas>(o->getComponent<Canvas>());
    if (!lookedForPanels_) {
        lookedForPanels_ = true; // a scene with no panels is not searched every frame
        panels_ = Handle<PauseMenu>(Engine::current().findObjectOfType<PauseMenu>(true));
    }
    Canvas* canvas = hintCanvas_.get();
    const PauseMenu* menu = panels_.get();
    if (!canvas || !menu) return;
    // Switching the canvas and not the panel leaves the hint's fades and video as they were.
    const bool covered = menu->anyPanelUp();
    // Equal means the canvas is in the wrong state: shown while covered, or hidden while clear.
    if (canvas->enabled() == covered) canvas->setEnabled(!covered);
}

void InfoPlank::onTriggerEnter2D(Collider2D& other) {
    if (other.tag() != "ball") return;
    if (infoPlank) infoPlank->Play(transform());
    if (videoTut) {
        stopCoroutine(videoShowing_); // a quick re-entry starts one sequence, not two
        videoShowing_ = startCoroutine(prepareVideo());
        return;
    }
    SceneObject* panel = InfoText.get();
    if (!panel) return;
    panel->setActive(true);
    ActiveInforText(true);
}

void InfoPlank::onTriggerExit2D(Collider2D& other) {
    if (other.tag() != "ball") return;
    if (videoTut) {
        // Still in its first-play delay, the sequence would fade the panel in after the ball left.
        stopCoroutine(videoShowing_);
        videoShowing_ = 0;
        // This path leaves the panel active; fading to zero alpha is what hides it.
        startCoroutine(VideoFade(videoDelay ? videoDelay->videoTexture : Handle<RawImage>(), false));
        return;
    }
    // The panel is switched off in the callback, after the fade, because doing it here would cut
    // the fade from view.
    const Handle<SceneObject> panel = InfoText;
    ActiveInforText(false, [panel] {
        if (SceneObject* p = panel.get()) p->setActive(false);
    });
}

// The text's CanvasGroup sits on the panel's first child, not on the panel. A missing one is
// logged on each call and returned as null, which the callers treat as nothing to fade.
CanvasGroup* InfoPlank::messageGroup() const {
    const SceneObject* panel = InfoText.get();
    SceneObject* first = panel && panel->childCount() > 0 ? panel->child(0) : nullptr;
    CanvasGroup* group = first ? first->getComponent<CanvasGroup>() : nullptr;
    if (!group)
        Log::error("Info on \"", gameObject().name(),
                   "\": field \"InfoText\": ", !panel ? "is not set" : "its first child has no CanvasGroup");
    return group;
}

// `callback` belongs to hiding: it runs when the message has faded, or at once if there is no
// group to fade, so the panel is switched off in both cases. Showing does not call it.
void InfoPlank::ActiveInforText(bool active, std::function<void()> callback) {
    if (videoTut) return;
    if (active) {
        if (CanvasGroup* group = restart(messageGroup(), 0.0f)) Tweens::fade(*group, 1, kTextFade);
        if (SceneObject* a = arrow.get()) {
            a->setActive(true);
            if (SpriteRenderer* sprite = restart(arrowSprite(arrow), 0.0f))
                Tweens::fade(*sprite, 1, kTextFade).onComplete([this] { blinkArrow(); });
        }
        return;
    }
    if (SceneObject* a = arrow.get()) {
        if (SpriteRenderer* sprite = restart(arrowSprite(arrow), 1.0f)) {
            const Handle<SceneObject> h(a);
            Tweens::fade(*sprite, 0, kTextFade).onComplete([h] {
                if (SceneObject* o = h.get()) o->setActive(false);
            });
        } else {
            // Without a sprite there is no fade to wait for.
            a->setActive(false);
        }
    }
    if (CanvasGroup* group = restart(messageGroup(), 1.0f))
        Tweens::fade(*group, 0, kTextFade).onComplete(std::move(callback));
    else if (callback)
        callback();
}

// The endless yoyo keeps the arrow pulsing until restart() kills it when the next show or hide
// begins.
void InfoPlank::blinkArrow() {
    SpriteRenderer* sprite = arrowSprite(arrow);
    if (!sprite) return;
    Tweens::fade(*sprite, 0, kTextFade);
    Tweens::fade(*sprite, 1, kBlink).setDelay(kBlinkDelay).setLoops(-1, LoopType::Yoyo);
}

// Can run across many frames, so the player is held by handle and checked again after the waits.
Task InfoPlank::prepareVideo() {
    SceneObject* panel = InfoText.get();
    if (!panel) co_return;
    panel->setActive(true);
    const Handle<VideoPlayer> player(panel->getComponent<VideoPlayer>());
    if (VideoPlayer* p = player.get()) p->Prepare();
    Prefs& prefs = Engine::current().prefs();
    // The preference is written after the wait, so leaving during the delay stops the sequence
    // before it is stored, and the next entry waits in full again.
    if (prefs.getInt(PrefsKeys::IsFirstTimeLoadingVideo, 0) == 0 && videoDelay && videoDelay->addDelayOnFirstPlay) {
        co_await WaitForSeconds(videoDelay->videoStartDelay);
        prefs.setInt(PrefsKeys::IsFirstTimeLoadingVideo, 1);
    }
    // A panel with no player skips straight to the fade.
    if (player) {
        while (player && !player->isPrepared()) {
            // A clip that cannot be read has said so once; it will never be ready.
            if (player->failed()) co_return;
            Log::debug("Prepairing");
            co_await WaitForSeconds(kPreparePoll);
        }
        if (!player) co_return;
        player->Play();
    }
    startCoroutine(VideoFade(videoDelay ? videoDelay->videoTexture : Handle<RawImage>(), true));
}

Task InfoPlank::VideoFade(Handle<RawImage> /*image*/, bool active, std::function<void()> /*action*/,
                          bool /*forceActive*/) {
    if (!active) {
        co_await WaitUntil([this] { return videoDelay && videoDelay->videoTexture; });
        // A panel that never began to show has nothing to fade: snapping it to full would flash it.
        CanvasGroup* group = videoDelay ? videoDelay->canvasGroup.get() : nullptr;
        CanvasGroup* caption = videoInforText.get();
        if ((!group || group->alpha() == 0) && (!caption || caption->alpha() == 0)) co_return;
    }
    // restart() sets the start value outright, so a panel caught at 0.4 on its way in begins its
    // fade-out from 1.
    const float from = active ? 0.0f : 1.0f, to = active ? 1.0f : 0.0f;
    if (CanvasGroup* caption = restart(videoInforText.get(), from)) Tweens::fade(*caption, to, fadetime);
    if (CanvasGroup* group = restart(videoDelay ? videoDelay->canvasGroup.get() : nullptr, from))
        Tweens::fade(*group, to, fadetime);
}

} // namespace bq
