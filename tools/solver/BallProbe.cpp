/*
 * Reads the ball's state out of the running game for the solver. `settle` is the part that
 * advances the engine: after each frame it asks `still`, which rests on `aimable` and `speed`.
 * `observe` runs no frames; it turns the present state into an outcome whose distance says how far
 * the next target is, portals included. The ball is looked up by tag on each call, so no pointer
 * to it is kept between frames.
 */
#include "tools/solver/BallProbe.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/ball/Ball.hpp"
#include "game/level/Bird.hpp"
#include "game/level/GatePoints.hpp"
#include "game/level/PointPickup.hpp"
#include "game/level/Portal.hpp"
#include "game/lives/HeartsManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "tools/solver/SolverRun.hpp"

namespace bq {

float BallProbe::speed() const {
    SceneObject* ball = run_.engine.findWithTag("ball");
    const Rigidbody2D* body = ball ? ball->getComponent<Rigidbody2D>() : nullptr;
    // A missing ball reads as 0, the same as one at rest, so `still` has to ask `aimable` too.
    return body ? body->velocity().length() : 0.0f;
}

bool BallProbe::aimable() const {
    SceneObject* ball = run_.engine.findWithTag("ball");
    const Ball* ballController = ball ? ball->getComponent<Ball>() : nullptr;
    // A player presses on the catch area; while it is off (a checkpoint's hold) a press does nothing.
    const SceneObject* area = ballController ? ballController->area.get() : nullptr;
    return ballController && ballController->enabled() && ball->activeInHierarchy() &&
           (!area || area->activeInHierarchy()) && Ball::canMove && !HeartsManager::justDead &&
           !HeartsManager::stopGame && !run_.engine.quitRequested();
}

bool BallProbe::still() const { return aimable() && speed() < 0.01f; }

int BallProbe::restFrames() const {
    // With frames of 1/60 s, a rest of 0.5 s asks for 30 of them; a very short rest still asks for
    // one.
    return std::max(1, static_cast<int>(std::lround(run_.settings.restSeconds / Time::kVirtualFrame)));
}

bool BallProbe::settle(double limitSeconds) {
    const int needed = restFrames();
    int stillFor = 0;
    for (long f = 0; f < static_cast<long>(limitSeconds / Time::kVirtualFrame); ++f) {
        run_.engine.frame();
        ++run_.frame;
        // One moving or unaimable frame starts the count again, so a ball that pauses at the top
        // of a bounce does not pass for settled.
        stillFor = still() ? stillFor + 1 : 0;
        if (stillFor >= needed) return true;
    }
    return false;
}

LevelSolver::Outcome BallProbe::observe(LevelSolver::Outcome::Kind kind) const {
    Engine& engine = run_.engine;
    LevelSolver::Outcome o;
    o.kind = kind;
    o.points = GatePoints::pointsCollected;
    o.frame = run_.frame;
    if (const auto* input = engine.system<InputSystem>()) o.time = input->scriptTime();
    SceneObject* ball = engine.findWithTag("ball");
    // Without a ball the outcome keeps its default place and distance.
    if (!ball) return o;
    const Vec2 at = ball->transform().position().xy();
    o.x = at.x;
    o.y = at.y;
    // How far a target is, going straight or through portals (a portal network takes a few hops).
    struct Hop {
        Vec2 in, out;
        float reach = 1e9f;
    };
    std::vector<Hop> hops;
    for (Portal* portal : engine.findObjectsOfType<Portal>())
        if (SceneObject* exit = portal->exit.get())
            hops.push_back({portal->transform().position().xy(), exit->transform().position().xy()});
    for (Hop& h : hops)
        h.reach = Vec2::distance(at, h.in);
    // Each round lets a path take at least one more portal, so three rounds cover chains of four.
    for (int round = 0; round < 3; ++round)
        for (Hop& to : hops)
            for (const Hop& from : hops)
                to.reach = std::min(to.reach, from.reach + Vec2::distance(from.out, to.in));
    auto away = [&](Vec2 target) {
        float d = Vec2::distance(at, target);
        // With the ball at x 0, a portal from 2 to 50 and a target at 53, the way through costs 2
        // + 3 = 5 and beats the straight 53.
        for (const Hop& h : hops)
            d = std::min(d, h.reach + Vec2::distance(h.out, target));
        return d;
    };
    const GatePoints* manager = engine.findObjectOfType<GatePoints>();
    // A level without `GatePoints` counts as open, so its target is the gate.
    const bool gateShut = manager && GatePoints::pointsCollected < manager->pointsNeeded();
    float nearest = 1e9f;
    if (gateShut) {
        for (Bird* bird : engine.findObjectsOfType<Bird>())
            if (!bird->collected()) nearest = std::min(nearest, away(bird->transform().position().xy()));
        for (PointPickup* point : engine.findObjectsOfType<PointPickup>())
            nearest = std::min(nearest, away(point->transform().position().xy()));
    }
    // Also reached while the gate is shut but nothing is left to collect.
    if (nearest > 1e8f)
        if (SceneObject* gate = engine.findWithTag("Gate")) nearest = away(gate->transform().position().xy());
    o.distance = nearest > 1e8f ? 0 : nearest;
    return o;
}

} // namespace bq
