#pragma once
#include <filesystem>

namespace bq {

/// Runs with the application without the game's help: a fatal signal writes
/// `crashes/crash-<time>.txt` in the data directory (the signal, a backtrace and the last log
/// lines), using only what is safe inside a signal handler; the next start logs the report once.
class CrashReporter {
public:
    static constexpr int kKeptLines = 16;
    static constexpr int kLineBytes = 240;

    /// Installs the handlers (once per process; a later call only changes the directory) and
    /// logs a report left by an earlier run.
    static void install(const std::filesystem::path& dataDir);
    /// The report that `install` found and logged, or empty.
    [[nodiscard]] static std::filesystem::path lastFound();
};

} // namespace bq
