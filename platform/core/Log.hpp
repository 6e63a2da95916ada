#pragma once
#include <filesystem>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>

namespace bq {

enum class LogLevel { Info, Warning, Error, Debug };

/// The engine log: stamped lines to the terminal (information and debug lines on stdout, warnings
/// and errors on stderr) and every line to `bonquil.log` in the data directory.
/// Messages are the game's own text; the stamp and level are added here.
class Log {
public:
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }
    /// Tracing for a developer: written only while debug lines are on; listeners always see them.
    static void debug(std::string_view message) { write(LogLevel::Debug, message); }

    /// Streams the arguments into one line: `Log::error("DragToThrow on ", name, ": no body")`.
    template <class... Args> static void info(const Args&... args) { write(LogLevel::Info, concat(args...)); }
    template <class... Args> static void warning(const Args&... args) { write(LogLevel::Warning, concat(args...)); }
    template <class... Args> static void error(const Args&... args) { write(LogLevel::Error, concat(args...)); }
    template <class... Args> static void debug(const Args&... args) { write(LogLevel::Debug, concat(args...)); }

    static void write(LogLevel level, std::string_view message);

    /// Opens (appends to) the log file; lines written before are only on the terminal.
    static void openFile(const std::filesystem::path& file);
    static void closeFile();
    /// Headless tests and benchmarks may silence the terminal (stdout and stderr); the counters and
    /// listeners still see every line.
    static void setEchoToStderr(bool echo);
    /// Debug lines are off by default: a per-frame trace would bury everything else.
    static void setDebugEnabled(bool enabled);

    [[nodiscard]] static int count(LogLevel level);
    static void resetCounts();

    /// A listener sees every line's level and bare message (tests capture the log this way).
    using Listener = std::function<void(LogLevel, std::string_view)>;
    static int addListener(Listener listener);
    static void removeListener(int id);
    /// Held while a line is written and its listeners told: a reader of what a listener
    /// collected takes it too when other threads may be logging.
    [[nodiscard]] static std::recursive_mutex& mutex();

    template <class... Args> static std::string concat(const Args&... args) {
        std::ostringstream out;
        out.precision(6);
        (out << ... << args);
        return out.str();
    }
};

} // namespace bq
