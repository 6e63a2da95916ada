#include "platform/core/Scheduler.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"

namespace bq {

Scheduler::~Scheduler() { clear(); }

void Scheduler::invoke(Component& target, const std::string& method, float delay, float repeat) {
    Call c;
    c.target = Handle<Component>(target);
    c.method = method;
    c.due = Time::clock().time + std::max(0.0f, delay);
    c.repeat = repeat;
    calls_.push_back(std::move(c));
}

void Scheduler::invoke(Component& target, std::function<void()> fn, float delay, bool realtime) {
    Call c;
    c.target = Handle<Component>(target);
    c.fn = std::move(fn);
    c.realtime = realtime;
    c.due = (realtime ? Time::clock().unscaledTime : Time::clock().time) + std::max(0.0f, delay);
    calls_.push_back(std::move(c));
}

void Scheduler::cancel(const Component& target, const std::string& method) {
    for (Call& c : calls_)
        if (c.target.id() == target.id() && c.method == method) c.cancelled = true;
}

void Scheduler::cancelAll(const Component& target) {
    for (Call& c : calls_)
        if (c.target.id() == target.id() && !c.method.empty()) c.cancelled = true;
}

bool Scheduler::isInvoking(const Component& target, const std::string& method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.target.id() == target.id() && c.method == method;
    });
}

CoroutineId Scheduler::start(Component& owner, Task task) {
    if (!task.valid()) return 0;
    Sequence s;
    s.id = nextId_++;
    s.owner = Handle<Component>(owner);
    s.root = task.release();
    if (spareRoots_.empty()) {
        s.state = std::make_unique<Task::Root>();
    } else {
        s.state = std::move(spareRoots_.back());
        spareRoots_.pop_back();
        *s.state = Task::Root{};
    }
    s.state->leaf = s.root;
    s.root.promise().root = s.state.get();
    const CoroutineId id = s.id;
    // Like the engine's own sequences, the first step runs at once, up to the first wait.
    resume(s);
    if (s.state->done) {
        destroy(s);
        if (spareRoots_.size() < kSpareRoots) spareRoots_.push_back(std::move(s.state));
    } else {
        sequences_.push_back(std::move(s));
    }
    return id;
}

void Scheduler::stop(CoroutineId id) {
    for (Sequence& s : sequences_)
        if (s.id == id) s.stopped = true;
}

void Scheduler::stopAll(const Component& owner) {
    for (Sequence& s : sequences_)
        if (s.owner.id() == owner.id()) s.stopped = true;
}

std::size_t Scheduler::runningCoroutines() const {
    return static_cast<std::size_t>(
        std::count_if(sequences_.begin(), sequences_.end(), [](const Sequence& s) { return !s.stopped; }));
}

void Scheduler::resume(Sequence& s) {
    auto leaf = s.state->leaf;
    s.state->wait = {};
    if (leaf && !leaf.done()) leaf.resume();
}

void Scheduler::destroy(Sequence& s) {
    if (s.root) s.root.destroy();
    s.root = {};
}

bool Scheduler::due(const Sequence& s) const {
    const CoroutineWait& w = s.state->wait;
    switch (w.kind) {
    case CoroutineWait::Kind::NextFrame:
        return true;
    case CoroutineWait::Kind::Seconds:
        return Time::clock().time >= w.until;
    case CoroutineWait::Kind::RealSeconds:
        return Time::clock().unscaledTime >= w.until;
    case CoroutineWait::Kind::Until:
        return !w.predicate || w.predicate();
    }
    return true;
}

void Scheduler::run() {
    if (running_) return;
    running_ = true;
    const double now = Time::clock().time;
    const double realNow = Time::clock().unscaledTime;

    // Delayed calls: only those present when the pass began; calls made now wait for the next pass.
    const std::size_t n = calls_.size();
    std::vector<std::size_t>& dueCalls = dueCalls_;
    dueCalls.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const Call& c = calls_[i];
        if (!c.cancelled && (c.realtime ? realNow : now) >= c.due) dueCalls.push_back(i);
    }
    // Ties keep their order of scheduling; unlike stable_sort, this sorts without a buffer.
    std::sort(dueCalls.begin(), dueCalls.end(), [&](std::size_t a, std::size_t b) {
        return calls_[a].due < calls_[b].due || (calls_[a].due == calls_[b].due && a < b);
    });
    for (std::size_t i : dueCalls) {
        Call& c = calls_[i];
        if (c.cancelled) continue;
        Component* target = c.target.get();
        if (!target) {
            c.cancelled = true;
            continue;
        }
        if (c.repeat > 0)
            c.due += c.repeat;
        else
            c.cancelled = true;
        // The call may schedule more and move the vector: it runs from a moved-out copy, which a
        // repeating call gets back (calls made meanwhile are appended, so index i still holds it).
        if (c.fn) {
            auto fn = std::move(c.fn);
            fn();
            calls_[i].fn = std::move(fn);
        } else {
            method_ = c.method; // stays in place, so the call can still cancel itself by name
            target->callMethod(method_);
        }
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.target; });

    // Sequences: resume each one whose wait is over; drop the finished and the orphaned.
    // Sequences started during this pass wait for the next one, like new delayed calls.
    const std::size_t sequenceCount = sequences_.size();
    for (std::size_t i = 0; i < sequenceCount; ++i) {
        Sequence& s = sequences_[i];
        if (s.stopped) continue;
        Component* owner = s.owner.get();
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            s.stopped = true;
            continue;
        }
        if (!due(s)) continue;
        // Resuming may start new sequences and grow the vector: work on a moved-out copy.
        Sequence running = std::move(s);
        resume(running);
        Sequence& back = sequences_[i];
        const bool stoppedMeanwhile = back.stopped; // it may have stopped itself while running
        back = std::move(running);
        if (back.state->done || stoppedMeanwhile) back.stopped = true;
    }
    for (Sequence& s : sequences_)
        if (s.stopped) {
            destroy(s);
            if (s.state && spareRoots_.size() < kSpareRoots) spareRoots_.push_back(std::move(s.state));
        }
    std::erase_if(sequences_, [](const Sequence& s) { return !s.root; });
    running_ = false;
}

void Scheduler::clear() {
    calls_.clear();
    for (Sequence& s : sequences_)
        destroy(s);
    sequences_.clear();
}

} // namespace bq
