/*
 * Gives each test its own data directory, a headless engine and a view of the log. The engine runs
 * on a directory that outlives it, and the log captures share their lines with logging threads
 * under the log's own mutex.
 */
#include "support/TestEngine.hpp"

#include <atomic>
#include <random>

#include <unistd.h>

#include "platform/core/Time.hpp"

namespace bq::test {

TempDir::TempDir() {
    static std::atomic<int> serial{0};
    std::random_device rd;
    // The process id separates test programs running at once, the serial separates directories
    // within one.
    path_ = std::filesystem::temp_directory_path() / ("bonquil-test-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(serial++) + "-" + std::to_string(rd() % 100000));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, which would end the program
    // in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

TestEngine::TestEngine(std::vector<std::string> systems, EngineConfig config) {
    Log::setEchoToStderr(std::getenv("BONQUIL_TEST_LOG") != nullptr);
    Log::resetCounts();
    config.headless = true;
    // A directory given by the caller is kept; dataDir() still names the engine's own temporary
    // one.
    if (config.dataDir.empty()) config.dataDir = dir_.path();
    config.allSystems = false;
    config.systems = std::move(systems);
    engine_ = std::make_unique<Engine>(std::move(config));
}

TestEngine::~TestEngine() { engine_.reset(); }

LogCapture::LogCapture() {
    // The listener holds `this`, so it must be removed before the capture goes.
    id_ = Log::addListener(
        [this](LogLevel level, std::string_view line) { lines_.emplace_back(level, std::string(line)); });
}

LogCapture::~LogCapture() { Log::removeListener(id_); }

bool LogCapture::contains(const std::string& text) const {
    const std::lock_guard lock(Log::mutex());
    for (const auto& [level, line] : lines_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::vector<std::pair<LogLevel, std::string>> LogCapture::lines() const {
    const std::lock_guard lock(Log::mutex());
    return lines_;
}

int LogCapture::count(LogLevel level) const {
    const std::lock_guard lock(Log::mutex());
    int n = 0;
    for (const auto& [l, line] : lines_)
        n += l == level ? 1 : 0;
    return n;
}

} // namespace bq::test
