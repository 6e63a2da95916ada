/*
 * Measures how much a solution forgives imprecise play by trying slightly altered launches and
 * counting those that still work. ofSolution rebuilds the place before each shot, hands all places
 * and their altered shots to the process tree in one call, then turns the outcomes into one share
 * per shot and a mean. nearbyEvents makes the same kind of variations for a script, where a shot
 * exists only as pointer events and has to be altered geometrically.
 */
#include "tools/solver/Difficulty.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/solver/ProcessTree.hpp"
#include "tools/solver/SolutionScript.hpp"

namespace bq {

using Outcome = LevelSolver::Outcome;

namespace {
/// The neighbours' offsets, in tolerances: each pair but the shot itself.
constexpr double kSteps[] = {-1.0, -0.5, 0.0, 0.5, 1.0};
} // namespace

void Difficulty::ofSolution(ProcessTree& tree, const LevelSolver::Settings& settings, const LevelSolver::Node& root,
                            LevelSolver::Result& result) {
    // A reference into `result`: the best node must stay untouched while the shares are appended.
    const LevelSolver::Node& solution = result.best;
    const double da = settings.angleTolerance, dl = settings.lengthTolerance;
    std::vector<LevelSolver::Node> froms;
    std::vector<std::vector<nlohmann::json>> lists;
    for (std::size_t i = 0; i < solution.shots.size(); ++i) {
        // Place i is the root plus the first i shots, so the first shot is tried from the root
        // itself and the third from where the second came to rest.
        LevelSolver::Node from = root;
        for (std::size_t k = 0; k < i; ++k) {
            from.shots.push_back(solution.shots[k]);
            // Relies on the solution holding exactly four events per shot: shot 2 owns events 8 to
            // 11.
            for (std::size_t e = 0; e < 4; ++e)
                from.events.push_back(solution.events[4 * k + e]);
            const Outcome& s = solution.steps[k];
            from.frame = s.frame;
            from.time = s.time;
            from.x = s.x;
            from.y = s.y;
            from.points = s.points;
        }
        froms.push_back(std::move(from));
        const LevelSolver::Shot& shot = solution.shots[i];
        std::vector<nlohmann::json> nearby;
        for (double fa : kSteps)
            for (double fl : kSteps) {
                if (fa == 0 && fl == 0) continue;
                // With a tolerance of 3 degrees a shot at 45 is tried at 42, 43.5, 45, 46.5 and
                // 48. Lengths stop at the longest aim: 4.9 stretched by 5% would be 5.145 and
                // becomes 5.
                nearby.push_back({{"angle", shot.angle + fa * da},
                                  {"length", std::min(5.0, shot.length * (1 + fl * dl))},
                                  {"wait", shot.wait}});
            }
        lists.push_back(std::move(nearby));
    }
    // Pointers are taken only now that `froms` is complete, since a growing vector moves its
    // elements.
    std::vector<const LevelSolver::Node*> places;
    for (const LevelSolver::Node& n : froms)
        places.push_back(&n);
    const std::vector<std::vector<Outcome>> got = tree.expandMany(places, lists);
    for (std::size_t i = 0; i < solution.shots.size(); ++i)
        result.shares.push_back(share(got[i], solution.steps[i], i + 1 == solution.shots.size()));
    result.difficulty = mean(result.shares);
}

std::vector<nlohmann::json> Difficulty::nearbyEvents(const nlohmann::json& events,
                                                     const LevelSolver::Settings& settings) {
    // The first event must be the press: its position is the pivot for the turn and the stretch.
    const double px = events.front()["x"].get<double>(), py = events.front()["y"].get<double>();
    std::vector<nlohmann::json> lists;
    for (double fa : kSteps)
        for (double fl : kSteps) {
            if (fa == 0 && fl == 0) continue;
            const double a = fa * settings.angleTolerance * std::numbers::pi / 180.0,
                         f = 1 + fl * settings.lengthTolerance;
            nlohmann::json moved = events;
            for (auto& e : moved) {
                // The press stays on the ball; only the later points move around it. A drag of
                // (-2, 0) lengthened by 5% without a turn ends at (-2.1, 0).
                if (e.value("type", "") == "down") continue;
                const double vx = e["x"].get<double>() - px, vy = e["y"].get<double>() - py;
                e["x"] = SolutionScript::milli(px + f * (vx * std::cos(a) - vy * std::sin(a)));
                e["y"] = SolutionScript::milli(py + f * (vx * std::sin(a) + vy * std::cos(a)));
            }
            lists.push_back(moved);
        }
    return lists;
}

// `nearby` must not be empty, as its size is the divisor; 18 good launches of 24 give 0.75.
double Difficulty::share(std::span<const Outcome> nearby, const Outcome& target, bool last) {
    int good = 0;
    for (const Outcome& o : nearby) {
        if (o.kind == Outcome::Kind::Won)
            ++good;
        else if (!last && target.kind == Outcome::Kind::Rest && o.kind == Outcome::Kind::Rest &&
                 o.points >= target.points && std::hypot(o.x - target.x, o.y - target.y) <= 1.0f)
            ++good;
    }
    return static_cast<double>(good) / static_cast<double>(nearby.size());
}

double Difficulty::mean(const std::vector<double>& shares) {
    double sum = 0;
    for (double share : shares)
        sum += share;
    // No shares give 0 rather than a division by zero.
    return shares.empty() ? 0 : sum / static_cast<double>(shares.size());
}

} // namespace bq
