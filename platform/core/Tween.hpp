#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Fadeable.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

class SceneObject;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InOutSine, OutBounce };
enum class LoopType { Restart, Yoyo };

/// One running tween. Made by `Tweens`; configure it in the same statement:
///   Tweens::fade(image, 0.0f, 0.5f).setDelay(1.0f).onComplete([this] { ... });
class Tween {
public:
    Tween& setDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    /// `loops` = -1 repeats for ever; each loop is one run from start to end.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops;
        loopType_ = type;
        return *this;
    }
    Tween& setEase(Ease ease) {
        ease_ = ease;
        return *this;
    }
    /// Runs on unscaled time (it keeps going while the game is paused).
    Tween& setRealtime(bool realtime = true) {
        realtime_ = realtime;
        return *this;
    }
    Tween& onComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }

    [[nodiscard]] ObjectId target() const { return target_; }
    [[nodiscard]] bool finished() const { return finished_; }

    static float applyEase(Ease ease, float t);

private:
    friend class Tweens;
    ObjectId target_;
    std::function<void()> begin_;      // captures the start value when the delay is over
    std::function<void(float)> apply_; // eased progress 0..1
    float duration_ = 0, delay_ = 0, elapsed_ = 0;
    int loops_ = 1, loopsDone_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::Linear;
    bool realtime_ = false, started_ = false, finished_ = false, killed_ = false;
    std::function<void()> onComplete_;
};

/// The tween runner: fades and moves with loops, delays and completion callbacks.
/// A tween dies with its target; on scaled time it stands still while paused.
class Tweens {
public:
    /// Drives a value from its current one to `to`; the target's lifetime bounds the tween.
    static Tween& value(const Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                        float duration);
    /// Fades a sprite, image, text or canvas group to `alpha`.
    static Tween& fade(Fadeable& target, float alpha, float duration);
    /// Moves an object's world (or local) position to `to`.
    static Tween& move(SceneObject& target, Vec3 to, float duration);
    static Tween& moveLocal(SceneObject& target, Vec3 to, float duration);
    /// Stops every tween of `target`; with `complete` it first jumps each to its end and calls back.
    static int kill(const Object& target, bool complete = false);
    [[nodiscard]] static bool isTweening(const Object& target);

    /// The engine's side.
    void run(float dt, float unscaledDt);
    void clear() { tweens_.clear(); }
    [[nodiscard]] std::size_t count() const { return tweens_.size(); }

private:
    static Tween& add(std::unique_ptr<Tween> t);
    std::vector<std::unique_ptr<Tween>> tweens_;
};

} // namespace bq
