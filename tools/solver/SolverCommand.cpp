/*
 * Runs the solver on a loaded level from the command line, either searching for a winning series
 * of shots or measuring a given script, and prints the result. Both modes fill one
 * LevelSolver::Result and share the printing of the shots; assessing then ends without writing
 * anything. A solved search goes on to save the script, lets SolutionScript::place settle where it
 * stays, and writes the par to the map only if it ended up in the level's default solution file.
 * That order matters, since placing replays the saved file.
 */
#include "tools/solver/SolverCommand.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/core/CommandLine.hpp"
#include "platform/input/InputScript.hpp"
#include "tools/solver/LevelSolver.hpp"
#include "tools/solver/MapPar.hpp"
#include "tools/solver/SolutionCheck.hpp"
#include "tools/solver/SolutionScript.hpp"

namespace bq {

BQ_OPTION("--solve", "",
          "with --level N or --scene FILE: search for shots that win the level, write them as an input script and the "
          "map's par");
BQ_OPTION("--out", "FILE",
          "with --solve: where the winning script goes (default assets/levels/solutions/solve_LEVEL.json, when the one "
          "there no longer wins and the new one does; else solve_LEVEL.new.json beside it)");
BQ_OPTION("--budget", "SECONDS", "with --solve: give up after this much wall time (default 120)",
          CommandLine::positiveInt);
BQ_OPTION(
    "--assess", "FILE",
    "with --level N or --scene FILE: replay a script's shots and measure how many launches near each also succeed");
BQ_OPTION("--workers", "N", "with --solve: processes trying shots at once (default one per core)",
          CommandLine::positiveInt);

namespace {

/// A path as short as it can be said from here.
std::string shown(const std::filesystem::path& p) {
    // With an error code `proximate` does not throw; if no relative path can be worked out, the
    // path is shown as it was given.
    std::error_code ec;
    const std::filesystem::path near = std::filesystem::proximate(p, ec);
    return ec ? p.string() : near.string();
}

// Formats with `digits` decimals, so 12.345 with 1 gives "12.3". Text beyond 47 characters would
// be cut off, not overrun the buffer.
std::string fixed(double v, int digits) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return std::string(buf);
}

} // namespace

// Returns 0 when the level is solved or the assessed script wins, 1 when it is not won or the
// script cannot be saved, and 2 when assessing throws, as on a script that cannot be read.
int SolverCommand::run(Engine& engine, const Options& options, const std::filesystem::path& level) {
    using Outcome = LevelSolver::Outcome;
    LevelSolver::Settings settings;
    settings.budget = static_cast<double>(options.intValue("--budget", 120));
    // Zero stands for "not given": SolverRun replaces a count of zero or less by the number of
    // cores, and by at least 1.
    settings.workers = static_cast<int>(options.intValue("--workers", 0));
    const std::filesystem::path out =
        options.has("--out") ? std::filesystem::path(options.value("--out")) : SolutionScript::solutionFor(level);
    LevelSolver solver(engine, settings);
    // `--assess` takes precedence: when it is present no search is run, even if `--solve` is given
    // too.
    const bool assessing = options.has("--assess");
    LevelSolver::Result r;
    if (assessing) {
        // The file is read twice: the loader is called for its checks alone and its result
        // dropped, then the raw JSON is parsed because `assess` takes the events in that form.
        try {
            (void)InputScript::load(options.value("--assess")); // checked, with the file and the place
            std::ifstream in(options.value("--assess"));
            r = solver.assess(nlohmann::json::parse(in)["events"]);
        } catch (const std::exception& e) {
            std::cerr << "bonquil: --assess: " << e.what() << "\n";
            return 2;
        }
    } else {
        r = solver.solve();
    }
    const LevelSolver::Node& n = r.best;
    // `steps` and `presses` run parallel to `shots` and are indexed without a check, so they must
    // be at least as long.
    for (std::size_t i = 0; i < n.shots.size(); ++i) {
        const LevelSolver::Shot& s = n.shots[i];
        const Outcome& o = n.steps[i];
        std::cout << "shot " << i + 1 << ": launch at " << fixed(s.angle, 1) << " degrees, drag " << fixed(s.length, 2)
                  << " units, at " << fixed(n.presses[i], 2) << " s: "
                  << (o.kind == Outcome::Kind::Won ? std::string("into the open gate")
                                                   : "rests at (" + fixed(o.x, 2) + ", " + fixed(o.y, 2) + ")")
                  << ", points " << o.points << " of " << r.pointsNeeded;
        // `shares` may be shorter than `shots`; a shot without a measured share is printed without
        // one. A share of 0.42 reads as 42 %.
        if (i < r.shares.size())
            std::cout << ", nearby launches that also succeed " << fixed(r.shares[i] * 100, 0) << " %";
        std::cout << "\n";
    }
    // A run that took no measurable time reports 0 frames a second instead of dividing by zero.
    const double fps = r.seconds > 0 ? static_cast<double>(r.frames) / r.seconds : 0;
    const std::string effort = std::to_string(r.candidates) + " candidate shots tried, " + std::to_string(r.frames) +
                               " frames simulated in " + fixed(r.seconds, 1) + " s (" + fixed(fps, 0) + " a second)";
    if (assessing) {
        std::cout << options.value("--assess") << (r.solved ? " wins " : " does not win ") << shown(level) << " in "
                  << n.shots.size() << " shots; " << effort << "; difficulty " << fixed(r.difficulty, 2) << "\n";
        return r.solved ? 0 : 1;
    }
    // Without a solution `best` still holds the furthest progress, and the points tell what its
    // distance refers to: the gate once enough are collected, before that a bird or point. Nothing
    // is written in this case.
    if (!r.solved) {
        std::cout << shown(level) << ": no solution within " << fixed(settings.budget, 0)
                  << " s; the best progress: " << n.shots.size() << " shots, points " << n.points << " of "
                  << r.pointsNeeded << ", the ball at (" << fixed(n.x, 2) << ", " << fixed(n.y, 2) << "), "
                  << fixed(n.distance, 1) << " units from "
                  << (n.points < r.pointsNeeded ? "the nearest bird or point" : "the gate") << "; " << effort << "\n";
        return 1;
    }
    const std::string comment =
        level.stem().string() + ": " + std::to_string(n.shots.size()) +
        " shots found by the solver (--solve); world points: press on the ball, drag away, let go.";
    // The default file is tracked, often written by hand: a new solution goes beside it first.
    const bool chosen = options.has("--out");
    // A file named with `--out` is the user's choice and is written directly, with no replay
    // against what was there.
    const std::filesystem::path written = chosen ? out : SolutionScript::besideOf(out);
    if (!SolutionScript::save(SolutionScript::of(n, comment), written)) return 1;
    SolutionScript::Placement placed{written, ""};
    if (!chosen) placed = SolutionScript::place(level, out, written, SolutionCheck::self());
    // The par goes with the solution the check replays, and only with it.
    if (placed.file == SolutionScript::solutionFor(level)) {
        // Also reached when `--out` names exactly the default path. The par is the number of
        // shots, so a solution in three gives par 3.
        std::string why;
        // A par that cannot be written is reported but does not change the exit status, as the
        // solution itself is already in place.
        if (MapPar::write(level, static_cast<int>(n.shots.size()), why))
            placed.note += std::string(placed.note.empty() ? "" : "; ") + "par " + std::to_string(n.shots.size()) +
                           " written to the map";
        else
            std::cerr << "bonquil: " << shown(level) << ": the par could not be written: " << why << "\n";
    }
    std::cout << shown(level) << ": solved in " << n.shots.size() << " shots, " << fixed(n.time, 1) << " s of play; "
              << effort << "; difficulty " << fixed(r.difficulty, 2) << " (the share of launches within "
              << fixed(settings.angleTolerance, 0) << " degrees and " << fixed(settings.lengthTolerance * 100, 0)
              << " % of each shot that also succeed); written to " << shown(placed.file)
              << (placed.note.empty() ? "" : "; " + placed.note) << "\n";
    return 0;
}

} // namespace bq
