#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bq {

/// The custom classes of a Tiled project file: each class's members are the properties an object of
/// that class may carry.
struct TiledProject {
    bool present = false;
    std::map<std::string, std::map<std::string, std::string>> classes; // class → member → Tiled type
    // class → member → the values its enum allows, for members typed by a string enum of the project
    std::map<std::string, std::map<std::string, std::vector<std::string>>> choices;
    std::string error; // why the file could not be read, when it is there

    /// A project file, read once; an empty path or a missing file is a project that types nothing.
    [[nodiscard]] static const TiledProject& read(const std::filesystem::path& file);
    /// Whether a property of Tiled type `given` can fill a member of type `expected`.
    [[nodiscard]] static bool compatible(const std::string& expected, const std::string& given);
};

} // namespace bq
