#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
        float x = 0, y = 0; // where the ball came to rest
        int points = 0;     // points collected by then
        float distance = 0; // from the next thing to reach: a bird or point while the gate is shut, else the gate
        long frame = 0;     // frames since the search began, when it came to rest
        double time = 0;    // script time then
        long simulated = 0; // frames this shot cost
        float pressX = 0, pressY = 0; // where the press went down (the ball, after the wait)
        double pressTime = 0;         // script time before the press
        bool rewound = false;         // tried by a copy that puts itself back after each candidate
    };

    struct Settings {
        double budget = 120; // wall seconds for the search
        int workers = 0;     // processes at once; 0: one per core
        double restSeconds = 0.2;
        double flightSeconds = 15;                         // a shot that has not settled by then is dropped
        double angleTolerance = 3, lengthTolerance = 0.05; // a player's precision, for the difficulty figure
        std::vector<double> angles, lengths, waits;        // the candidate grid; empty: the default one
        /// Each copy that tries candidates puts itself back after each one (see ProcessRewind)
        /// rather than being copied afresh for each; off, or where that cannot work, it is copied.
        bool rewind = true;
    };

    /// A search state: the shots that reach it and where they leave the ball.
    struct Node {
        std::vector<Shot> shots;
        nlohmann::json events = nlohmann::json::array();
        std::vector<Outcome> steps;  // one per shot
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
        long rewound = 0; // of the candidates, those tried by a copy that put itself back afterwards
    };

    LevelSolver(Engine& engine, Settings settings);
    ~LevelSolver();
    LevelSolver(const LevelSolver&) = delete;
    LevelSolver& operator=(const LevelSolver&) = delete;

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
    /// The solution file a level map is checked against: assets/levels/solutions/solve_STEM.json.
    [[nodiscard]] static std::filesystem::path solutionFor(const std::filesystem::path& level);

private:
    /// The search's parts (tools/solver/LevelSolver.cpp): they hold one another and the game.
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace bq
