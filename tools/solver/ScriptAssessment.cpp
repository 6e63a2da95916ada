/*
 * Cuts a recorded script into shots at its presses and measures how forgiving each one is. A shot
 * is tried together with slightly moved versions of itself in copies of the process, so this
 * engine stays at the starting moment while `result.best` gathers the shots played so far. The
 * next shot starts from that growing record, and the shares of the tries become one difficulty
 * figure.
 */
#include "tools/solver/ScriptAssessment.hpp"

#include <cmath>
#include <numbers>

#include "game/level/GatePoints.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "tools/solver/Difficulty.hpp"
#include "tools/solver/ProcessTree.hpp"
#include "tools/solver/SolverRun.hpp"

namespace bq {

using Outcome = LevelSolver::Outcome;

LevelSolver::Result ScriptAssessment::run(const nlohmann::json& events) {
    // Sounds are still being made on other threads: they must be done before the process is copied.
    AudioClip::finishPreparing();
    run_.begin();
    Engine& engine = run_.engine;
    LevelSolver::Result result;
    std::vector<std::size_t> presses;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].value("type", "") == "down") presses.push_back(i);
    InputSystem* input = engine.system<InputSystem>();
    // The level's managers start in the first frames, long before a player's first press.
    while (input && input->scriptTime() < 0.5) {
        engine.frame();
        ++run_.frame;
    }
    run_.frames = run_.frame;
    const GatePoints* manager = engine.findObjectOfType<GatePoints>();
    result.pointsNeeded = manager ? manager->pointsNeeded() : 0;
    LevelSolver::Node& done = result.best;
    for (std::size_t i = 0; i < presses.size(); ++i) {
        // A shot runs from its press up to the next press, the last one to the script's end: with
        // presses at 0 and 3 of 6 events, the shots are events 0 to 2 and 3 to 5.
        const std::size_t from = presses[i], to = i + 1 < presses.size() ? presses[i + 1] : events.size();
        LevelSolver::Node node = done;
        node.pressAt = events[from]["t"].get<double>();
        nlohmann::json shot = nlohmann::json::array();
        for (std::size_t k = from; k < to; ++k)
            shot.push_back(events[k]);
        const double px = shot.front()["x"].get<double>(), py = shot.front()["y"].get<double>();
        const auto& release = shot.back();
        const double dx = release["x"].get<double>() - px, dy = release["y"].get<double>() - py;
        // The shot itself first, then its neighbours.
        std::vector<nlohmann::json> lists{shot};
        for (nlohmann::json& moved : Difficulty::nearbyEvents(shot, run_.settings))
            lists.push_back(std::move(moved));
        // `expand` keeps the order of `lists`, so the first outcome is the script's own shot and
        // the rest are its neighbours.
        const std::vector<Outcome> outcomes = tree_.expand(node, lists);
        const Outcome& target = outcomes.front();
        for (const auto& e : shot)
            done.events.push_back(e);
        // The angle points against the drag: from (5, 3) to (3, 3) the drag is (-2, 0), giving
        // angle 0 and length 2.
        done.shots.push_back({std::atan2(-dy, -dx) * 180.0 / std::numbers::pi, std::hypot(dx, dy), 0});
        done.steps.push_back(target);
        done.presses.push_back(node.pressAt);
        done.x = target.x;
        done.y = target.y;
        done.points = target.points;
        done.distance = target.distance;
        done.time = target.time;
        const bool last = i + 1 == presses.size();
        if (target.kind == Outcome::Kind::Won) result.solved = true;
        // A shot that neither rests nor wins leaves no place to go on from; it stays in `best` but
        // adds no share to the mean.
        if (target.kind != Outcome::Kind::Rest && target.kind != Outcome::Kind::Won) break;
        result.shares.push_back(Difficulty::share(std::span(outcomes).subspan(1), target, last));
        if (result.solved) break;
    }
    result.difficulty = Difficulty::mean(result.shares);
    run_.finish(result);
    return result;
}

} // namespace bq
