/*
 * Searches for a series of shots that wins the level, going on from the most promising resting
 * place first. Each place enters two queues, one ordered by score and one by age, and is expanded
 * twice: first with the coarse shots of the grid, later with the rest. `tree_` plays the shots,
 * and `take` turns the outcomes into new places or the solution. The search ends on a win, when
 * the budget is spent or when no place is left; `result.best` then holds the solution or the
 * best-scored place found.
 */
#include "tools/solver/BestFirstSearch.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "tools/solver/ProcessTree.hpp"
#include "tools/solver/ProgressScore.hpp"
#include "tools/solver/ShotGrid.hpp"
#include "tools/solver/SolutionScript.hpp"
#include "tools/solver/SolverRun.hpp"

namespace bq {

namespace {
constexpr int kMaxShots = 24;
}

using Node = LevelSolver::Node;
using Outcome = LevelSolver::Outcome;

void BestFirstSearch::run(const Node& root, LevelSolver::Result& result) {
    const ShotGrid grid(run_.settings);
    const int needed = result.pointsNeeded;
    // A heap keeps its greatest element in front, so the comparison is turned round: the lowest
    // score comes out first.
    auto worse = [needed](const Node& a, const Node& b) {
        return ProgressScore::of(a, needed) > ProgressScore::of(b, needed);
    };
    std::vector<Node> open;
    std::deque<Node> oldest;
    std::set<long long> expanded;
    int nextId = 0, turn = 0;
    auto push = [&](Node n) {
        // The second pass keeps the id of the first, so the two stay tied to one place.
        if (n.pass == 0) n.id = nextId++;
        oldest.push_back(n);
        open.push_back(std::move(n));
        std::push_heap(open.begin(), open.end(), worse);
    };
    auto pop = [&](Node& into) {
        // Every third turn (3, 6, 9 and so on) takes the oldest place, so a poor score cannot put
        // a place off for good.
        const bool fromOldest = ++turn % 3 == 0;
        while (fromOldest ? !oldest.empty() : !open.empty()) {
            if (fromOldest) {
                into = std::move(oldest.front());
                oldest.pop_front();
            } else {
                std::pop_heap(open.begin(), open.end(), worse);
                into = std::move(open.back());
                open.pop_back();
            }
            // Each node sits in both queues, so the second copy must be skipped. The key tells the
            // passes apart: id 5 gives 10 for the first and 11 for the second.
            if (expanded.insert(2LL * into.id + into.pass).second) return true;
        }
        return false;
    };
    push(root);
    std::set<long long> seen{ProgressScore::cell(root.x, root.y, root.points)};
    // What the shots tried from `node` led to: the place again for the rest of the grid, every new
    // resting place a place to go on from, a shot into the open gate the solution.
    auto take = [&](const Node& node, const std::vector<std::size_t>& tried, const std::vector<Outcome>& got) {
        std::vector<Outcome> outcomes(grid.size());
        for (std::size_t k = 0; k < tried.size(); ++k)
            outcomes[tried[k]] = got[k];
        // The second pass waits in the queues like any other place, so better-scored places can go
        // before the fine shots.
        if (node.pass == 0) {
            Node later = node;
            later.pass = 1;
            push(std::move(later));
        }
        // Of the shots that lead to one place, take the one most of whose grid neighbours lead there
        // too: the middle of the window a player has to hit.
        std::map<long long, std::vector<std::size_t>> groups;
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            const Outcome& o = outcomes[i];
            // Keeps broken or far-off positions out of the cell and score arithmetic; even a win
            // there is dropped.
            if (!std::isfinite(o.x) || !std::isfinite(o.y) || std::fabs(o.x) > 1e6f || std::fabs(o.y) > 1e6f) continue;
            if (o.kind == Outcome::Kind::Won)
                groups[-1].push_back(i);
            else if (o.kind == Outcome::Kind::Rest)
                groups[ProgressScore::cell(o.x, o.y, o.points)].push_back(i);
        }
        auto robustest = [&](const std::vector<std::size_t>& members) {
            std::set<std::size_t> in(members.begin(), members.end());
            std::size_t pick = members.front();
            int most = -1;
            // Counts the members among the grid cells around each one: in a full 3 by 3 block the
            // middle sees the whole block and a corner only four cells. On a tie the earliest
            // stays.
            for (std::size_t m : members) {
                int count = 0;
                for (int da = -1; da <= 1; ++da)
                    for (int dl = -1; dl <= 1; ++dl) {
                        std::size_t near = 0;
                        if (grid.neighbour(m, da, dl, near) && in.count(near)) ++count;
                    }
                if (count > most) {
                    most = count;
                    pick = m;
                }
            }
            return pick;
        };
        auto child = [&](std::size_t i) {
            Node c = node;
            c.pass = 0;
            c.shots.push_back(grid[i]);
            const Outcome& pressed = outcomes[i];
            // Built from the recorded press with a wait of 0, so the shot's own wait is not added
            // to the recorded time.
            const nlohmann::json more = SolutionScript::eventsOf(pressed.pressX, pressed.pressY, pressed.pressTime,
                                                                 {grid[i].angle, grid[i].length, 0});
            for (const auto& e : more)
                c.events.push_back(e);
            c.steps.push_back(pressed);
            c.presses.push_back(more.front()["t"].get<double>());
            c.restAt(pressed);
            return c;
        };
        // A win ends the search at once, replacing `best` whatever its score.
        if (auto won = groups.find(-1); won != groups.end()) {
            result.best = child(robustest(won->second));
            result.solved = true;
            return;
        }
        for (const auto& [key, members] : groups) {
            // One place is kept for each cell, the first found; later ways to it are dropped, even
            // shorter ones.
            if (!seen.insert(key).second) continue;
            Node c = child(robustest(members));
            if (ProgressScore::of(c, needed) < ProgressScore::of(result.best, needed)) result.best = c;
            push(std::move(c));
        }
    };
    while ((!open.empty() || !oldest.empty()) && !run_.overBudget() && !result.solved) {
        Node node;
        // A pop fails only when its queue holds nothing left to expand; two failures in a row end
        // the search.
        if (!pop(node) && !pop(node)) break;
        // A place this many shots deep may still be `best`, but nothing is tried from it.
        if (static_cast<int>(node.shots.size()) >= kMaxShots) continue;
        std::vector<std::size_t> tried;
        std::vector<nlohmann::json> shots;
        // The two passes split the grid between them, so no shot is played twice from one place.
        for (std::size_t i = 0; i < grid.size(); ++i)
            if (grid.coarse(i) == (node.pass == 0)) {
                tried.push_back(i);
                shots.push_back({{"angle", grid[i].angle}, {"length", grid[i].length}, {"wait", grid[i].wait}});
            }
        // `take` matches outcomes to shots by position, so `expand` must return one for each shot,
        // in the same order.
        take(node, tried, tree_.expand(node, shots));
    }
}

} // namespace bq
