#pragma once
#include <filesystem>

namespace bq {

/// Where the game keeps its files on this machine.
class Paths {
public:
    /// `$XDG_DATA_HOME/bonquil`, else `~/.local/share/bonquil`, else `./bonquil-data`.
    [[nodiscard]] static std::filesystem::path defaultDataDir();
};

} // namespace bq
