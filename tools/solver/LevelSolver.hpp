#pragma once
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <sys/types.h>

namespace bq {

class Engine;
class Options;

/// Finds shots that win a level by playing it: headless, on the virtual clock, with the pointer
/// a player would use. A search state is the ball at rest after some shots; it is reached by
/// replaying those shots from the level's start in a copy of the process (fork); copies of that
/// copy, one a core, try the candidate shots from it, each putting itself back after each shot,
/// so every core works and nothing of the game has to be reset.
class LevelSolver {
public:
    /// One launch: the direction the ball flies (degrees, 0 is right, 90 is up), the drag's length
    /// (world units, at most the ball's aim of 5) and the wait after the ball came to rest (seconds).
    struct Shot {
        double angle = 0, length = 0, wait = 0;
    };

    /// What a shot led to.
    struct Outcome {
        enum class Kind : int { Rest, Won, Hurt, NoLaunch, Timeout };
        Kind kind = Kind::Timeout;
        int candidate = -1;
        float x = 0, y = 0;   // where the ball came to rest
        int points = 0;       // points collected by then
        float distance = 0;   // from the next thing to reach: a bird or point while the gate is shut, else the gate
        long frame = 0;       // frames since the search began, when it came to rest
        double time = 0;      // script time then
        long simulated = 0;   // frames this shot cost
        float pressX = 0, pressY = 0; // where the press went down (the ball, after the wait)
        double pressTime = 0;         // script time before the press
    };

    struct Settings {
        double budget = 120;   // wall seconds for the search
        int workers = 0;       // processes at once; 0: one per core
        double restSeconds = 0.2;
        double flightSeconds = 15;              // a shot that has not settled by then is dropped
        double angleTolerance = 3, lengthTolerance = 0.05; // a player's precision, for the difficulty figure
        std::vector<double> angles, lengths, waits;         // the candidate grid; empty: the default one
        /// Each copy that tries candidates puts itself back after each one (see ProcessRewind)
        /// rather than being copied afresh for each; off, or where that cannot work, it is copied.
        bool rewind = true;
    };

    /// A search state: the shots that reach it and where they leave the ball.
    struct Node {
        std::vector<Shot> shots;
        nlohmann::json events = nlohmann::json::array();
        std::vector<Outcome> steps; // one per shot
        std::vector<double> presses; // script time of each shot's press
        long frame = 0;
        double time = 0;
        double pressAt = 0; // a script's next press, when the node is a script's prefix
        int pass = 0;       // 0: the coarse half of the grid is still to try from here, 1: the rest
        int id = 0;         // the place's number in the search
        float x = 0, y = 0, distance = 0;
        int points = 0;
        /// The node stands where `o` came to rest.
        void restAt(const Outcome& o) {
            frame = o.frame;
            time = o.time;
            x = o.x;
            y = o.y;
            points = o.points;
            distance = o.distance;
        }
    };

    struct Result {
        bool solved = false;
        Node best;                  // the solution, or the furthest state reached
        std::vector<double> shares; // per shot: nearby launches that also succeed
        double difficulty = 0;      // the mean of the shares
        long candidates = 0, frames = 0;
        double seconds = 0;    // wall time
        double cpuSeconds = 0; // processor time of the search and all its copies
        int pointsNeeded = 0;
    };

    LevelSolver(Engine& engine, Settings settings);

    /// Searches from the engine's current state (a level just loaded). Prints one line per shot of
    /// the solution and a summary when `out` is given.
    Result solve();
    /// Replays a script's shots (one per press) and measures the difficulty figure of each: the
    /// result is solved when the script wins.
    Result assess(const nlohmann::json& events);
    /// The solution as an input script (the format of `--input`).
    [[nodiscard]] static nlohmann::json script(const Node& node, const std::string& comment);
    /// Writes `script` with one event a line; false with a logged error.
    static bool save(const nlohmann::json& script, const std::filesystem::path& file);

    /// `--solve` from the command line: solves, writes the script, prints the summary; exit status.
    static int run(Engine& engine, const Options& options, const std::filesystem::path& level);
    /// The solution file a level map is checked against: tests/data/levels/solve_STEM.json.
    [[nodiscard]] static std::filesystem::path solutionFor(const std::filesystem::path& level);

private:
    /// Plays `node`'s shots in a copy of this process, then tries each of `shots` (a grid shot's
    /// angle, length and wait, or a script's own events) from there in copies of that copy; their
    /// outcomes in the order of `shots` (missing ones are Timeout).
    std::vector<Outcome> expand(const Node& node, const std::vector<nlohmann::json>& shots);
    /// Several places at once, the cores shared among them; the outcomes of each in its order.
    std::vector<std::vector<Outcome>> expandMany(const std::vector<const Node*>& nodes,
                                                 const std::vector<std::vector<nlohmann::json>>& shots);
    /// Starts the copy that replays `node` and has `workers` copies of itself try `shots`; the
    /// pipe their outcomes come down, or -1.
    int launch(const Node& node, const std::vector<nlohmann::json>& shots, int workers, pid_t& replayer);
    /// In a copy standing at `node`: tries candidates by the number `turns` hands out, sends each
    /// outcome to `out`, and puts itself back after each (or tries each in a copy of its own).
    /// Shared by the copies trying one place's candidates: the next to take, and whether they may begin.
    struct Turns {
        std::atomic<int> next{0};
        std::atomic<bool> go{false};
    };
    [[noreturn]] void runCandidates(const Node& node, const std::vector<nlohmann::json>& shots, int out,
                                    Turns& turns, pid_t parent, bool inPlace,
                                    const std::vector<std::pair<const void*, std::size_t>>& unchanging,
                                    const volatile char* keep);
    /// One candidate from `node`: a grid shot (angle, length, wait) or a script's own events.
    Outcome tryCandidate(const Node& node, const nlohmann::json& shot, int index);
    /// In a copy: replays `node` up to its rest (or to just before its next press).
    void replay(const Node& node);
    /// In a copy: plays `events` (one shot) and follows the ball until it settles or the level is decided.
    Outcome tryEvents(const nlohmann::json& events, int candidate);
    /// Runs frames until the ball can be aimed and lies still; false when that never happens.
    bool settle(double limitSeconds);
    [[nodiscard]] bool aimable() const;
    [[nodiscard]] float ballSpeed() const;
    [[nodiscard]] Outcome observe(Outcome::Kind kind) const;
    [[nodiscard]] bool overBudget() const;
    /// The best-first search from `root_`: fills `result.best` and `result.solved`.
    void search(Result& result);
    /// The search's clocks start, the sound goes silent, the heap stays in one piece.
    void begin();
    void shareNearby(Result& result);
    /// Whether `solution`'s events, played from the level's start in one fresh copy, win.
    [[nodiscard]] bool replaysToTheWin(const Node& solution);

    Engine& engine_;
    Settings settings_;
    Node root_;
    long frame_ = 0;
    std::chrono::steady_clock::time_point started_;
    double startedCpu_ = 0;
    long candidates_ = 0, frames_ = 0;
};

} // namespace bq
