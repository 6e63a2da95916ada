#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"

namespace bq::test {

/// A fresh data directory under the system's temporary directory, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// A headless engine on the virtual clock with its own data directory, for one test.
/// `systems` picks the registered systems to run (empty: none, for pure core tests).
class TestEngine {
public:
    explicit TestEngine(std::vector<std::string> systems = {}, EngineConfig config = {});
    ~TestEngine();

    [[nodiscard]] Engine& engine() { return *engine_; }
    [[nodiscard]] Scene& scene() { return engine_->activeScene(); }
    [[nodiscard]] const std::filesystem::path& dataDir() const { return dir_.path(); }
    /// A new live root object (or child) in the active scene.
    SceneObject& make(const std::string& name, SceneObject* parent = nullptr) {
        return scene().createObject(name, parent);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->frame();
    }
    /// Runs frames until `seconds` of unscaled time have passed.
    void seconds(float s) { frames(static_cast<int>(s / Time::kVirtualFrame + 0.5f)); }

private:
    TempDir dir_;
    std::unique_ptr<Engine> engine_;
};

/// Collects log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    [[nodiscard]] bool contains(const std::string& text) const;
    [[nodiscard]] int count(LogLevel level) const;
    /// A copy taken under the log's lock: a worker thread may be logging meanwhile.
    [[nodiscard]] std::vector<std::pair<LogLevel, std::string>> lines() const;

private:
    int id_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

} // namespace bq::test
