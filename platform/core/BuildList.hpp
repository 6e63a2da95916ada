#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace bq {

/// The scenes a game is built from, in slot order: `{"scenes": ["scenes/start.json", ...]}`, each
/// path relative to the assets directory (`assets/config/build.json`).
class BuildList {
public:
    /// Reads a build list; throws `SceneFileError` naming the file and the place of a fault.
    [[nodiscard]] static BuildList read(const std::filesystem::path& file);

    /// The file of a slot, relative to the assets directory, or "" when out of range.
    [[nodiscard]] const std::string& path(int slot) const;
    [[nodiscard]] int size() const { return static_cast<int>(scenes_.size()); }

private:
    std::vector<std::string> scenes_;
};

} // namespace bq
