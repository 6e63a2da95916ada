/*
 * Runs a solve from a freshly loaded level to a measured solution, and passes the other public
 * calls on to the classes that do the work. solve lets the ball settle, takes that rest as the
 * root, searches from it, checks the win by a replay where copies were rewound, and only then
 * measures the difficulty. The engine, settings and frame count sit in one SolverRun shared by the
 * probe, the player and the process tree.
 */
#include "tools/solver/LevelSolver.hpp"

#include "game/level/GatePoints.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "tools/solver/BallProbe.hpp"
#include "tools/solver/BestFirstSearch.hpp"
#include "tools/solver/CandidatePlay.hpp"
#include "tools/solver/Difficulty.hpp"
#include "tools/solver/ProcessRewind.hpp"
#include "tools/solver/ProcessTree.hpp"
#include "tools/solver/ScriptAssessment.hpp"
#include "tools/solver/ShotGrid.hpp"
#include "tools/solver/SolutionScript.hpp"
#include "tools/solver/SolverCommand.hpp"
#include "tools/solver/SolverRun.hpp"
#include "tools/solver/Verification.hpp"

namespace bq {

// Members are built in the order they are declared, and each takes references to earlier ones, so
// `run` must stay first and `tree` last. The references also mean that a Parts must not be moved.
struct LevelSolver::Parts {
    Parts(Engine& engine, Settings settings)
        : run(engine, std::move(settings)), probe(run), play(run, probe), tree(run, play) {}
    SolverRun run;
    BallProbe probe;
    CandidatePlay play;
    ProcessTree tree;
};

LevelSolver::LevelSolver(Engine& engine, Settings settings)
    : parts_(std::make_unique<Parts>(engine, std::move(settings))) {}

// Defined here because unique_ptr can destroy Parts only where the type is complete.
LevelSolver::~LevelSolver() = default;

LevelSolver::Result LevelSolver::solve() {
    SolverRun& run = parts_->run;
    // Sounds are still being made on other threads: they must be done before the process is copied.
    AudioClip::finishPreparing();
    run.begin();
    Result result;
    const bool settled = parts_->probe.settle(60);
    const GatePoints* manager = run.engine.findObjectOfType<GatePoints>();
    result.pointsNeeded = manager ? manager->pointsNeeded() : 0;
    // A ball that never settles gives no root to search from. The result stays unsolved, and as
    // this path skips finish(), the time is filled in here.
    if (!settled) {
        result.best.points = GatePoints::pointsCollected;
        result.seconds = run.seconds();
        return result;
    }
    run.frames = run.frame;
    Node root;
    root.restAt(parts_->probe.observe(Outcome::Kind::Rest));
    result.best = root;
    // Must come before the search, and only fills in waits the caller left empty.
    if (run.settings.waits.empty()) run.settings.waits = ShotGrid::defaultWaits(run.engine);
    BestFirstSearch search(run, parts_->tree);
    search.run(root, result);
    // Rewinding puts a used copy back in place, so a win found that way has to be confirmed from
    // the start. Without rewinding this check is skipped.
    if (result.solved && run.settings.rewind && ProcessRewind::supported() &&
        !Verification::replaysToTheWin(run, parts_->tree, root, result.best)) {
        Log::error("solver: the solution found does not win when replayed from the start; searching again, each "
                   "shot in a fresh copy of the game");
        run.settings.rewind = false;
        result.solved = false;
        // The failed solution is dropped, so that the second search starts from the root and not
        // from a place that may not be reachable.
        result.best = root;
        search.run(root, result);
    }
    if (result.solved) Difficulty::ofSolution(parts_->tree, run.settings, root, result);
    run.finish(result);
    return result;
}

LevelSolver::Result LevelSolver::assess(const nlohmann::json& events) {
    // Uses the same run and process tree as solve, with the script's events in place of a search.
    return ScriptAssessment(parts_->run, parts_->tree).run(events);
}

nlohmann::json LevelSolver::script(const Node& node, const std::string& comment) {
    return SolutionScript::of(node, comment);
}

bool LevelSolver::save(const nlohmann::json& script, const std::filesystem::path& file) {
    return SolutionScript::save(script, file);
}

std::filesystem::path LevelSolver::solutionFor(const std::filesystem::path& level) {
    return SolutionScript::solutionFor(level);
}

int LevelSolver::run(Engine& engine, const Options& options, const std::filesystem::path& level) {
    return SolverCommand::run(engine, options, level);
}

} // namespace bq
