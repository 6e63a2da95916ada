#pragma once
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

#include <nlohmann/json.hpp>

namespace bq::test {

class TempDir;

/// How a run of the game's binary ended and what it printed.
struct GameRun {
    int status = -1;       // the exit status; -1 when it did not exit by itself
    int signal = 0;        // the signal that ended it; 0 when it exited
    bool timedOut = false; // killed for running past its time
    std::string out;       // what it wrote to stdout
    std::string err;       // what it wrote to stderr
    std::string output;    // both, in the order they arrived
    /// The report asked for with `GameRunSettings::report`, read back; null when none was written
    /// or it is not JSON.
    nlohmann::json report;
};

/// How to run the game binary, beside its arguments.
struct GameRunSettings {
    std::filesystem::path workingDirectory; // empty: the test's own
    /// Given: `--report FILE` ends the arguments and the file is read back into `GameRun::report`.
    std::filesystem::path report;
    int timeoutSeconds = 0; // above 0: killed once it runs this long
};

/// The game binary running in the background, its output gathered meanwhile. Each argument
/// reaches the game as it is: no shell comes in between.
class GameProcess {
public:
    explicit GameProcess(std::vector<std::string> args, GameRunSettings settings = {});
    ~GameProcess(); // a run still going is killed
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    [[nodiscard]] pid_t pid() const { return pid_; }
    void kill(int signal);
    /// Waits for the run to end (killing it at its timeout) and collects what it left.
    GameRun wait();

private:
    void gather(int outPipe, int errPipe);

    GameRunSettings settings_;
    pid_t pid_ = -1;
    bool waited_ = false;
    std::thread reader_;
    std::string out_, err_, output_;
};

/// The game binary the tests run (the build's own).
[[nodiscard]] std::filesystem::path gameBinary();

/// Runs the game binary with `args` and waits for it.
GameRun runGame(std::vector<std::string> args, const GameRunSettings& settings = {});

/// The run most tests make: headless, with `dir` as its data directory, reporting to
/// `dir`/report.json (unless `settings` names another report), read back.
GameRun runHeadless(const TempDir& dir, std::vector<std::string> args, GameRunSettings settings = {});

/// The words of a fixed option text ("--sign-in declined"), split at spaces; a path belongs in
/// an argument of its own instead.
[[nodiscard]] std::vector<std::string> words(const std::string& text);

} // namespace bq::test
