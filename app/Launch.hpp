#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/CommandLine.hpp"
#include "platform/core/Engine.hpp"

namespace bq {

/// What every verb that starts the game shares: the engine's settings read from the command line,
/// the scene it opens, and the opening itself.
struct Launch {
    Options options;
    EngineConfig config;
    /// The scene the command line opens, which --watch follows and --start-at places the ball in;
    /// empty for the start scene.
    std::filesystem::path opened;
    bool solve = false; // --solve or --assess
    bool demo = false;

    /// The launch a command line asks for; nothing when it is refused (the usage is printed).
    [[nodiscard]] static std::optional<Launch> from(Options options);

    /// Loads the start scene, then the scene the command line names, with the designer's start,
    /// the watcher and easy mode in place. A status when the run ends there.
    [[nodiscard]] std::optional<int> open(Engine& engine) const;
};

/// Prints what is wrong and the usage; the exit status of a refused command line.
int usageError(const std::string& what);

} // namespace bq
