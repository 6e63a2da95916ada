#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace bq {

/// A level map's `par`: the shots of its proved solution, a map property the solver writes and
/// the check holds against a replay of the solution.
class MapPar {
public:
    /// The map's par; nothing when the map has none or cannot be read.
    [[nodiscard]] static std::optional<int> read(const std::filesystem::path& map);
    /// Sets the map's par, keeping the rest of the file as Tiled writes it; false with `why` set.
    static bool write(const std::filesystem::path& map, int par, std::string& why);
};

} // namespace bq
