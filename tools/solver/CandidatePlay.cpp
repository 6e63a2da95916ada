/*
 * Steps the engine frame by frame to find out what one shot does. replay brings the game to a node
 * by playing its events; tryCandidate then takes one shot from there, so it relies on the game
 * already standing at that node. A grid shot is waited out and turned into pointer events at the
 * ball's position, while a script's shot is played as it is, and both end in tryEvents. Each
 * stepped frame also advances run_.frame, and the cost of a shot is a difference of that counter.
 */
#include "tools/solver/CandidatePlay.hpp"

#include "game/common/PrefsKeys.hpp"
#include "game/lives/HeartsManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputSystem.hpp"
#include "tools/solver/BallProbe.hpp"
#include "tools/solver/SolutionScript.hpp"
#include "tools/solver/SolverRun.hpp"

namespace bq {

using Outcome = LevelSolver::Outcome;

void CandidatePlay::replay(const LevelSolver::Node& node) {
    Engine& engine = run_.engine;
    InputSystem* input = engine.system<InputSystem>();
    if (input) input->play(InputScript::parse({{"events", node.events}}, "solver"), "solver");
    // A node of a script stops a little before its next press, one of the search at its rest.
    while (node.pressAt > 0 ? input && input->scriptTime() < node.pressAt - 0.1 : run_.frame < node.frame) {
        engine.frame();
        ++run_.frame;
    }
}

Outcome CandidatePlay::tryCandidate(const LevelSolver::Node& node, const nlohmann::json& shot, int index) {
    // A script's shot comes as an array of events with times of its own, so it needs neither the
    // wait nor a conversion.
    if (!shot.is_object()) return tryEvents(shot, index);
    Engine& engine = run_.engine;
    // The copy waits first and then presses where the ball is by then: a platform may carry it.
    InputSystem* input = engine.system<InputSystem>();
    HeartsManager* hearts = engine.findObjectOfType<HeartsManager>();
    const int heartsBefore = hearts ? hearts->hearts : 0, respawnsBefore = hearts ? hearts->respawns : 0;
    const long begin = run_.frame;
    const double until = node.time + shot["wait"].get<double>();
    // The 1e-9 keeps a rounding error in the clock from costing one more frame when the time lands
    // on `until`.
    while (input && input->scriptTime() < until - 1e-9) {
        engine.frame();
        ++run_.frame;
    }
    // A walker or a jumper that reaches the waiting ball makes the wait a miss, as a shot's hurt is.
    if (HeartsManager::lost || (hearts && (hearts->hearts < heartsBefore || hearts->respawns > respawnsBefore))) {
        Outcome o = probe_.observe(Outcome::Kind::Hurt);
        o.candidate = index;
        o.simulated = run_.frame - begin;
        return o;
    }
    const Outcome here = probe_.observe(Outcome::Kind::Rest);
    const LevelSolver::Shot s{shot["angle"].get<double>(), shot["length"].get<double>(), 0};
    Outcome o = tryEvents(SolutionScript::eventsOf(here.x, here.y, here.time, s), index);
    // tryEvents counts from its own start, so the wait is added here: 30 frames of waiting and 200
    // of play make 230.
    o.simulated += here.frame - begin;
    o.pressX = here.x;
    o.pressY = here.y;
    o.pressTime = here.time;
    return o;
}

Outcome CandidatePlay::tryEvents(const nlohmann::json& events, int candidate) {
    Engine& engine = run_.engine;
    const long begin = run_.frame;
    // Hearts and respawns are read afresh, so that only a loss during this shot counts against it.
    HeartsManager* hearts = engine.findObjectOfType<HeartsManager>();
    const int heartsBefore = hearts ? hearts->hearts : 0, respawnsBefore = hearts ? hearts->respawns : 0;
    const int jumpsBefore = engine.prefs().getInt(PrefsKeys::JumpCount);
    const double released = events.back()["t"].get<double>();
    if (auto* input = engine.system<InputSystem>())
        input->play(InputScript::parse({{"events", events}}, "solver"), "solver");
    InputSystem* input = engine.system<InputSystem>();
    const int needed = probe_.restFrames();
    const double now0 = input ? input->scriptTime() : 0;
    // The flight allowance runs from the release: with 0.2 s still to go before it and 15 s of
    // flight, the loop gets 15.2 s worth of frames.
    const long limit = static_cast<long>((released - now0 + run_.settings.flightSeconds) / Time::kVirtualFrame);
    int still = 0;
    // Stands when the loop runs out of frames without a verdict.
    Outcome::Kind kind = Outcome::Kind::Timeout;
    for (long f = 0; f < limit; ++f) {
        engine.frame();
        ++run_.frame;
        // The win is tested before the loss, so a frame that shows both counts as won.
        if (HeartsManager::won) {
            kind = Outcome::Kind::Won;
            break;
        }
        // Not `justDead`: a portal raises it too while it holds the ball.
        if (HeartsManager::lost || (hearts && (hearts->hearts < heartsBefore || hearts->respawns > respawnsBefore))) {
            kind = Outcome::Kind::Hurt;
            break;
        }
        const double now = input ? input->scriptTime() : 0;
        // Stillness before the release must not be taken for a landing.
        if (now < released) continue;
        // The stored jump count tells whether the release launched the ball. If it is unchanged
        // more than 0.25 s later, the shot is dropped instead of running to the limit.
        if (engine.prefs().getInt(PrefsKeys::JumpCount) == jumpsBefore) {
            if (now > released + 0.25) {
                kind = Outcome::Kind::NoLaunch;
                break;
            }
            continue;
        }
        // One moving frame restarts the count, so a brief stop in mid-flight is not taken for a
        // rest.
        still = probe_.still() ? still + 1 : 0;
        if (still >= needed) {
            kind = Outcome::Kind::Rest;
            break;
        }
    }
    Outcome o = probe_.observe(kind);
    o.candidate = candidate;
    o.simulated = run_.frame - begin;
    return o;
}

} // namespace bq
