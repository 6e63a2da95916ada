#include "fuzz/FuzzSupport.hpp"

#include <chrono>
#include <fstream>
#include <memory>

#include <cerrno>
#include <csignal>

#include <unistd.h>

#include "platform/core/Log.hpp"

namespace bq::fuzz {

// Fork mode ends its workers with a signal, so their folders outlive them: the next one tidies up.
void removeFoldersOfEndedRuns(const std::filesystem::path& tmp) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(tmp, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("bonquil-fuzz-", 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + 13, nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), ec);
    }
}

const std::filesystem::path& workDir() {
    // Never destroyed: the clean-up at exit runs after the statics made before it are gone.
    static const std::filesystem::path* dir = new std::filesystem::path([] {
        removeFoldersOfEndedRuns(std::filesystem::temp_directory_path());
        const auto d = std::filesystem::temp_directory_path() / ("bonquil-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(workDir(), ec);
        });
        return d;
    }());
    return *dir;
}

Engine& engine() {
    // Never destroyed: at exit it would outlive the object table it tears down against.
    static Engine* e = [] {
        // Every rejected input logs its error: on stderr that is most of the run's time.
        Log::setEchoToStderr(false);
        EngineConfig config;
        config.headless = true;
        config.allSystems = false;
        config.dataDir = workDir() / "data";
        return new Engine(config);
    }();
    return *e;
}

void clearScene() { engine().loadSceneNow(workDir() / "no-scene.json"); }

std::filesystem::path inputFile(const std::uint8_t* data, std::size_t size, const std::string& name) {
    const std::filesystem::path file = workDir() / name;
    std::filesystem::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static std::int64_t serial = 0;
    std::error_code ec;
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type(std::chrono::nanoseconds(1'000'000'000'000'000'000 + ++serial)), ec);
    return file;
}

} // namespace bq::fuzz
