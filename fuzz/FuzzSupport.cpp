#include "fuzz/FuzzSupport.hpp"

#include <chrono>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "platform/core/Log.hpp"

namespace bq::fuzz {

const std::filesystem::path& workDir() {
    static const std::filesystem::path dir = [] {
        const auto d = std::filesystem::temp_directory_path() / ("bonquil-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(workDir(), ec);
        });
        return d;
    }();
    return dir;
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
