#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "platform/core/Engine.hpp"

// What every fuzz target shares: one quiet engine for the whole run, and the input as a file,
// because the loaders read files the way the game does.
namespace bq::fuzz {

/// A headless engine with no systems, the source tree's assets and a data folder of its own.
Engine& engine();
/// A scratch folder for this process.
const std::filesystem::path& workDir();
/// Writes the input to `workDir()/name` and gives the file a new time, so that loaders that cache
/// by the file's time read it again.
std::filesystem::path inputFile(const std::uint8_t* data, std::size_t size, const std::string& name);

/// Ends the scene a target loaded into the engine's active scene, as a scene change would.
void clearScene();

/// For loaders that throw nothing at all.
struct Never {};

/// An exception that leaves a loader is a finding, like a crash.
[[noreturn]] inline void escaped(const char* loader, const std::exception* e) {
    std::fprintf(stderr, "an exception left %s: %s\n", loader, e ? e->what() : "(not a std::exception)");
    std::abort();
}

} // namespace bq::fuzz

/// Runs `body`; `Expected` is the loader's own error type, anything else escaping is a finding.
#define BQ_FUZZ_LOADER(name, Expected, body)                                                                           \
    try {                                                                                                              \
        body;                                                                                                          \
    } catch (const Expected&) {                                                                                        \
    } catch (const std::exception& e) {                                                                                \
        ::bq::fuzz::escaped(name, &e);                                                                                 \
    } catch (...) {                                                                                                    \
        ::bq::fuzz::escaped(name, nullptr);                                                                            \
    }
