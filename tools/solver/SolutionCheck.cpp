/*
 * Proves a stored solution by playing it: the game runs as a separate headless process with a
 * scratch folder, and the JSON report it leaves there decides the verdict. `check` first asks that
 * the solution exists, then that it loads, then replays it, and last compares the par with the
 * shots taken. `hudWarnings` uses the same replay at a given screen size, for the overlap warnings
 * alone.
 */
#include "tools/solver/SolutionCheck.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/Time.hpp"
#include "platform/input/InputScript.hpp"
#include "tools/solver/MapPar.hpp"

extern char** environ;

namespace bq {

namespace {
/// A folder of its own under the system's temporary one, removed with this.
struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        // `mkdtemp` writes the chosen name over the X's in `pattern`; when it fails `dir` stays
        // empty, which `replay` takes as a reason to give up and the destructor as nothing to
        // remove.
        std::string pattern = (std::filesystem::temp_directory_path() / "bonquil-check-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

// Gives the path relative to the working directory, or the path as passed in when that cannot be
// worked out.
std::string shown(const std::filesystem::path& p) {
    std::error_code ec;
    const std::filesystem::path near = std::filesystem::proximate(p, ec);
    return ec ? p.string() : near.string();
}
} // namespace

// On Linux this link names the running program's own file; when it cannot be read the result is an
// empty path.
std::filesystem::path SolutionCheck::self() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec);
}

// Returns the report only when the game could be started and left a JSON object; the child's exit
// status plays no part. A script that fails to load throws InputScriptError from here, which
// `hudWarnings` catches and `check` heads off by loading it first.
std::optional<nlohmann::json> SolutionCheck::replay(const std::filesystem::path& level,
                                                    const std::filesystem::path& solution,
                                                    const std::filesystem::path& game, Screen screen) {
    double last = 0;
    if (const InputScript script = InputScript::load(solution); !script.events.empty()) last = script.events.back().t;
    Scratch scratch;
    if (scratch.dir.empty()) return std::nullopt;
    const std::filesystem::path report = scratch.dir / "report.json";
    // Thirty seconds after the last release is time enough for any ball to reach the gate.
    const long frames = static_cast<long>((last + 30) / Time::kVirtualFrame);
    std::vector<std::string> args = {game.string(),
                                     "--headless",
                                     "--offline",
                                     "--data-dir",
                                     scratch.dir.string(),
                                     "--scene",
                                     level.string(),
                                     "--input",
                                     solution.string(),
                                     "--frames",
                                     std::to_string(frames),
                                     "--window",
                                     std::to_string(screen.width) + "x" + std::to_string(screen.height),
                                     "--report",
                                     report.string()};
    // These pointers reach into the strings of `args`, so that vector must not change or go away
    // before the spawn; the closing null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Descriptors 1 and 2 are the child's standard output and error, kept out of this process's
    // own.
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // `posix_spawn` returns an error number instead of setting errno, and does not search PATH, so
    // `game` must be a path to the program.
    const int failed = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    if (failed == 0)
        while (::waitpid(pid, &status, 0) < 0) {
        }
    nlohmann::json r;
    // Parsing with exceptions off turns broken JSON into a discarded value, and a report that was
    // never written leaves `r` null; the `is_object` test below turns both away.
    if (std::ifstream in(report); in) r = nlohmann::json::parse(in, nullptr, false);
    if (failed != 0 || !r.is_object()) return std::nullopt;
    return r;
}

std::vector<std::string> SolutionCheck::warningsOf(const std::filesystem::path& level, const nlohmann::json& report,
                                                   Screen screen) {
    std::vector<std::string> out;
    const auto list = report.value("hudOverlaps", nlohmann::json::array());
    if (!list.is_array()) return out;
    for (const auto& o : list) {
        if (!o.is_object()) continue;
        const std::string name = o.value("object", ""), under = o.value("under", "");
        // The game's HudClearance names the screen's edge so.
        const std::string where =
            under == "top edge" ? "is cut by the screen's top edge" : "lies under \"" + under + "\"";
        char line[200];
        // The buffer bounds only this middle part, cut at 199 characters if longer; the level's
        // path and the object's name are joined outside it.
        std::snprintf(line, sizeof line, " at (%.2f, %.2f) %s in a resting view at %.1f s (%dx%d)", o.value("x", 0.0),
                      o.value("y", 0.0), where.c_str(), o.value("t", 0.0), screen.width, screen.height);
        out.push_back(level.string() + ": warning: the " + o.value("kind", "object") +
                      (name.empty() ? "" : " \"" + name + "\"") + line);
    }
    return out;
}

// A win alone is not enough: the map's par must equal the shots taken, so par 3 with a win in 4 is
// Stale, and so is par 5. The final `true` goes with the verdicts where the gate was won, stale
// par included.
SolutionCheck::Verdict SolutionCheck::check(const std::filesystem::path& level, const std::filesystem::path& solution,
                                            const std::filesystem::path& game) {
    if (!std::filesystem::exists(solution))
        return {Kind::Missing, level.string() + ": no solution " + shown(solution) + " (--solve writes one)", {}};
    try {
        (void)InputScript::load(solution);
    } catch (const InputScriptError& e) {
        return {Kind::Stale, level.string() + ": solution " + e.what(), {}};
    }
    const Screen screen;
    const std::optional<nlohmann::json> replayed = replay(level, solution, game, screen);
    if (!replayed)
        return {Kind::Stale, level.string() + ": solution " + shown(solution) + " could not be replayed", {}};
    const nlohmann::json& r = *replayed;
    std::vector<std::string> warnings = warningsOf(level, r, screen);
    const auto gate = r.value("gate", nlohmann::json::object());
    if (gate.value("won", false)) {
        const int shots = r.value("shots", 0);
        const std::string taken = "the solution takes " + std::to_string(shots) + " shots";
        const std::optional<int> par = MapPar::read(level);
        const std::string fix =
            " (set the map property par to " + std::to_string(shots) + ", or solve it again with --solve)";
        if (!par) return {Kind::Stale, level.string() + ": no par; " + taken + fix, std::move(warnings), true};
        if (*par != shots)
            return {Kind::Stale, level.string() + ": par " + std::to_string(*par) + " is stale: " + taken + fix,
                    std::move(warnings), true};
        return {Kind::Wins,
                level.string() + ": solution " + shown(solution) + " still wins in par (" + std::to_string(shots) +
                    " shots)",
                std::move(warnings), true};
    }
    // Values absent from the report print as zero, so (0.00, 0.00) may mean that no ball was
    // reported.
    const auto ball = r.value("ball", nlohmann::json::object());
    char where[96];
    std::snprintf(where, sizeof where, "the ball at (%.2f, %.2f)", ball.value("x", 0.0), ball.value("y", 0.0));
    return {Kind::Stale,
            level.string() + ": solution " + shown(solution) + " no longer wins: points " +
                std::to_string(r.value("points", 0)) + " of " + std::to_string(r.value("pointsNeeded", 0)) + ", " +
                std::to_string(r.value("respawns", 0)) + " respawns, " + where + " (solve it again with --solve)",
            std::move(warnings)};
}

// An empty list means no overlaps, but also a replay that gave no report or a script that would
// not load.
std::vector<std::string> SolutionCheck::hudWarnings(const std::filesystem::path& level,
                                                    const std::filesystem::path& solution,
                                                    const std::filesystem::path& game, Screen screen) {
    try {
        const std::optional<nlohmann::json> r = replay(level, solution, game, screen);
        return r ? warningsOf(level, *r, screen) : std::vector<std::string>{};
    } catch (const InputScriptError&) {
        return {}; // the check itself has said what is wrong with the script
    }
}

} // namespace bq
