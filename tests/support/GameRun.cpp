/*
 * Starts the game as a child process, collects what it prints and turns its end into a GameRun.
 * The constructor forks and starts a reader thread that drains both pipes; wait reaps the child
 * within the time limit, joins the reader and only then takes the collected text and the report.
 * The waited_ flag records that the process id is spent, so neither kill nor the destructor
 * signals it afterwards. runGame and runHeadless wrap this in a single call.
 */
#include "support/GameRun.hpp"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestEngine.hpp"

namespace bq::test {

std::filesystem::path gameBinary() { return BONQUIL_GAME_BINARY; }

GameProcess::GameProcess(std::vector<std::string> args, GameRunSettings settings) : settings_(std::move(settings)) {
    args.insert(args.begin(), gameBinary().string());
    if (!settings_.report.empty()) {
        std::error_code ec;
        std::filesystem::remove(settings_.report, ec); // what an earlier run left is no answer
        args.push_back("--report");
        args.push_back(settings_.report.string());
    }
    // The pointers refer into the strings of args, so args must not change from here until execv.
    // The null entry ends the list, as execv requires.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string cwd = settings_.workingDirectory.string();

    // Close-on-exec keeps the pipe ends out of the started program, and out of others launched
    // meanwhile, which could hold a write end open and delay end of file. The copies dup2 makes
    // lack the flag, so the child's stdout and stderr survive.
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return;
    }
    // A child that cannot change folder or exec leaves with 127, which wait reports as its status.
    // The parent closes its write ends, since the reader sees end of file only once no writer is
    // left.
    pid_ = ::fork();
    if (pid_ == 0) {
        // Only what is safe between fork and exec in a process that may have threads.
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    if (pid_ < 0) {
        ::close(out[0]);
        ::close(err[0]);
        return;
    }
    // Drained all along, so a talkative run never blocks on a full pipe.
    reader_ = std::thread([this, o = out[0], e = err[0]] { gather(o, e); });
}

// Killing comes before joining: the reader runs until the pipes close, and destroying a thread
// that is still joinable would end the test program.
GameProcess::~GameProcess() {
    if (pid_ > 0 && !waited_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (reader_.joinable()) reader_.join();
}

// Runs on the reader thread and fills the strings without a lock, so others may read them only
// after the join. output_ mixes both streams in the order the chunks were read, stdout first when
// both are ready.
void GameProcess::gather(int outPipe, int errPipe) {
    std::array<pollfd, 2> fds{pollfd{outPipe, POLLIN, 0}, pollfd{errPipe, POLLIN, 0}};
    std::array<char, 4096> buf{};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // Any event leads to a read, not just POLLIN: a hang-up then yields the remaining data
            // and finally 0, which closes the pipe.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = ::read(fds[i].fd, buf.data(), buf.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(fds[i].fd);
                // poll ignores negative descriptors, so -1 marks a finished stream and ends the
                // loop once both have it.
                fds[i].fd = -1;
                continue;
            }
            (i == 0 ? out_ : err_).append(buf.data(), static_cast<std::size_t>(n));
            output_.append(buf.data(), static_cast<std::size_t>(n));
        }
    }
    for (const pollfd& f : fds)
        if (f.fd >= 0) ::close(f.fd);
}

void GameProcess::kill(int signal) {
    if (pid_ > 0 && !waited_) ::kill(pid_, signal);
}

// Meant to be called once, because the collected text is moved out into the result.
GameRun GameProcess::wait() {
    GameRun r;
    if (pid_ > 0 && !waited_) {
        using Clock = std::chrono::steady_clock;
        const bool limited = settings_.timeoutSeconds > 0;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(settings_.timeoutSeconds);
        int status = 0;
        bool reaped = false;
        for (;;) {
            // While a limit is running this returns 0 for a live child, and the loop sleeps 20 ms
            // between looks. Without a limit, or after the kill, it blocks until the child is
            // reaped.
            const pid_t done = ::waitpid(pid_, &status, limited && !r.timedOut ? WNOHANG : 0);
            if (done == pid_) {
                reaped = true;
                break;
            }
            if (done < 0 && errno != EINTR) break;
            if (done != 0) continue;
            if (Clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            ::kill(pid_, SIGKILL);
            r.timedOut = true;
        }
        waited_ = true;
        // A child may exit by itself just before the kill lands; its status is left out so that a
        // timed-out run never passes for a normal one.
        if (reaped && WIFEXITED(status) && !r.timedOut) r.status = WEXITSTATUS(status);
        if (reaped && WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    }
    if (reader_.joinable()) reader_.join();
    r.out = std::move(out_);
    r.err = std::move(err_);
    r.output = std::move(output_);
    if (!settings_.report.empty())
        if (std::ifstream in(settings_.report); in) {
            // With exceptions off, broken JSON comes back as a discarded value, which becomes null
            // here; a run killed while writing its report therefore does not throw.
            r.report = nlohmann::json::parse(in, nullptr, false);
            if (r.report.is_discarded()) r.report = nullptr;
        }
    return r;
}

GameRun runGame(std::vector<std::string> args, const GameRunSettings& settings) {
    return GameProcess(std::move(args), settings).wait();
}

GameRun runHeadless(const TempDir& dir, std::vector<std::string> args, GameRunSettings settings) {
    // These go in front of the caller's arguments, and the constructor later puts the binary
    // before them and --report after everything.
    args.insert(args.begin(), {"--headless", "--data-dir", dir.path().string()});
    if (settings.report.empty()) settings.report = dir.path() / "report.json";
    return runGame(std::move(args), settings);
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

} // namespace bq::test
