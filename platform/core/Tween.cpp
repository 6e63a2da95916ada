/*
 * Animates values over time by calling a stored setter with eased progress. The static functions
 * build a tween, bind it to its target's id and hand it to the runner owned by the current engine.
 * On each pass run() takes a tween through its delay, the capture of its start value, looping and
 * easing. Killed and finished tweens are only flagged during the pass and erased together at its
 * end, so the indices it uses stay put.
 */
#include "platform/core/Tween.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

// Clamping first means that, up to float rounding, each curve starts at 0 and ends at 1, whatever
// progress is passed in.
float Tween::applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::OutBack: {
        const float c1 = 1.70158f, c3 = c1 + 1;
        // Overshoots before settling: t = 0.5 gives 1 - 0.338 + 0.425, about 1.09, so a setter
        // must cope with values past the end value.
        return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
    case Ease::InOutSine:
        return -(std::cos(3.14159265f * t) - 1) / 2;
    case Ease::OutBounce: {
        const float n1 = 7.5625f, d1 = 2.75f;
        if (t < 1 / d1) return n1 * t * t;
        if (t < 2 / d1) {
            t -= 1.5f / d1;
            return n1 * t * t + 0.75f;
        }
        if (t < 2.5f / d1) {
            t -= 2.25f / d1;
            return n1 * t * t + 0.9375f;
        }
        // The last and smallest bounce. At t = 1 the shifted t is about 0.0455, and 7.5625 times
        // its square is 0.015625, which brings the sum to 1.
        t -= 2.625f / d1;
        return n1 * t * t + 0.984375f;
    }
    }
    return t;
}

Tween& Tweens::add(std::unique_ptr<Tween> t) {
    Tweens& self = Engine::current().tweens();
    self.tweens_.push_back(std::move(t));
    // The reference survives growth of the vector because each tween has its own heap allocation;
    // it ends when run() or clear() drops the tween.
    return *self.tweens_.back();
}

Tween& Tweens::value(const Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                     float duration) {
    auto t = std::make_unique<Tween>();
    t->target_ = target.id();
    t->duration_ = duration;
    // Shared by both lambdas: begin_ fills it and apply_ reads it. A float captured by value would
    // be a separate copy in each.
    auto from = std::make_shared<float>(0.0f);
    t->begin_ = [from, get] { *from = get(); };
    t->apply_ = [from, set, to](float p) { set(*from + (to - *from) * p); };
    return add(std::move(t));
}

Tween& Tweens::fade(Fadeable& target, float alpha, float duration) {
    const Object* o = dynamic_cast<const Object*>(&target);
    assert(o && "a fade target must be a component");
    Fadeable* f = &target;
    // The tween drops before its target is freed, so the raw pointer is only used while alive.
    return value(
        *o, [f] { return f->alpha(); }, [f](float a) { f->setAlpha(a); }, alpha, duration);
}

Tween& Tweens::move(SceneObject& target, Vec3 to, float duration) {
    auto t = std::make_unique<Tween>();
    t->target_ = target.id();
    t->duration_ = duration;
    auto from = std::make_shared<Vec3>();
    Handle<SceneObject> h(target);
    t->begin_ = [from, h] {
        if (h) *from = h->transform().position();
    };
    t->apply_ = [from, h, to](float p) {
        if (h) h->transform().setPosition(Vec3::lerp(*from, to, p));
    };
    return add(std::move(t));
}

Tween& Tweens::moveLocal(SceneObject& target, Vec3 to, float duration) {
    auto t = std::make_unique<Tween>();
    t->target_ = target.id();
    t->duration_ = duration;
    auto from = std::make_shared<Vec3>();
    Handle<SceneObject> h(target);
    t->begin_ = [from, h] {
        if (h) *from = h->transform().localPosition();
    };
    t->apply_ = [from, h, to](float p) {
        if (h) h->transform().setLocalPosition(Vec3::lerp(*from, to, p));
    };
    return add(std::move(t));
}

int Tweens::kill(const Object& target, bool complete) {
    int n = 0;
    for (auto& t : Engine::current().tweens().tweens_) {
        if (t->target_ != target.id() || t->killed_ || t->finished_) continue;
        // Flagged before the callback, so that killing the same target from inside it neither
        // counts nor completes this tween again.
        t->killed_ = true;
        ++n;
        if (complete) {
            // A tween still in its delay has no start value yet, and the interpolation reads it
            // even at full progress.
            if (!t->started_ && t->begin_) t->begin_();
            t->apply_(Tween::applyEase(t->ease_, 1.0f));
            if (t->onComplete_) t->onComplete_();
        }
    }
    return n;
}

bool Tweens::isTweening(const Object& target) {
    const auto& all = Engine::current().tweens().tweens_;
    return std::any_of(all.begin(), all.end(),
                       [&](const auto& t) { return t->target_ == target.id() && !t->killed_ && !t->finished_; });
}

void Tweens::run(float dt, float unscaledDt) {
    // Only tweens that existed when the pass began; callbacks may add more.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        if (t->killed_ || t->finished_) continue;
        if (!Object::find(t->target_)) {
            t->killed_ = true;
            continue;
        }
        float step = t->realtime_ ? unscaledDt : dt;
        if (t->delay_ > 0) {
            t->delay_ -= step;
            if (t->delay_ > 0) continue;
            // The part of the step left after the delay goes into the animation: 0.5 s of delay
            // and a step of 0.7 s leave 0.2 s.
            step = -t->delay_;
            t->delay_ = 0;
        }
        if (!t->started_) {
            t->started_ = true;
            if (t->begin_) t->begin_();
        }
        t->elapsed_ += step;
        bool done = false;
        while (true) {
            // The floor keeps the division for p defined when the duration is zero.
            const float d = std::max(t->duration_, 1e-6f);
            if (t->elapsed_ < d) break;
            ++t->loopsDone_;
            if (t->loops_ >= 0 && t->loopsDone_ >= t->loops_) {
                done = true;
                break;
            }
            // Keeps the excess for the next loop: with duration 1 and three loops, elapsed 2.5
            // ends as loopsDone_ 2 and elapsed_ 0.5, so p is 0.5.
            t->elapsed_ -= d;
        }
        // When done, loopsDone_ already includes the loop just ended, hence the minus one below.
        // Two Yoyo loops end with loopsDone_ at 2, so p flips from 1 to 0 and the value rests at
        // its start.
        float p = done ? 1.0f : t->elapsed_ / std::max(t->duration_, 1e-6f);
        // Back and forth: odd loops run from the end back to the start.
        if (t->loopType_ == LoopType::Yoyo && (done ? (t->loopsDone_ - 1) % 2 == 1 : t->loopsDone_ % 2 == 1))
            p = 1.0f - p;
        t->apply_(Tween::applyEase(t->ease_, p));
        if (done) {
            // Set before the callback, so isTweening() called from there no longer sees this
            // tween.
            t->finished_ = true;
            if (t->onComplete_) {
                auto fn = t->onComplete_;
                fn();
            }
        }
    }
    std::erase_if(tweens_, [](const auto& t) { return t->killed_ || t->finished_; });
}

} // namespace bq
