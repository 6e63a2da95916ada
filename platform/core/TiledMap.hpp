#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Scene.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

struct TiledMapRules;

/// Maps made in the Tiled editor (`.tmj`, Tiled's JSON), loaded on top of a template scene.
///
/// - 32 pixels are one world unit; Tiled's y points down, the world's up, and the bottom edge of
///   the map is world y 0.
/// - Every object of an object layer names a prefab by its class (`class`, or `type` as Tiled 1.8
///   writes it): `prefabs/<Class>.json`. Its name becomes the scene object's name.
/// - A custom property sets the authored field of that name on the first component of the prefab
///   (root first) that has it; an `object` property is a reference to another object of the map.
///   A field's older name sets it as the new one does, and is said once as a warning.
/// - A rectangle's size sets the `size` field of the prefab root's components; a polyline's or
///   polygon's points set `points` (local, world units), a polygon also `closed`.
/// - A member of the wrong JSON type is a problem reported like any other, never an exception.
/// - What else a map must be is the game's (`TiledMapRules`, handed over with `setRules`): the
///   template, the object every map gets (whose fields the map's properties set, with the
///   template's), the object that says where a template object starts, the objects a map must
///   hold, what references must point at, and the Tiled project that types the properties.
class TiledMap {
public:
    static constexpr float kPixelsPerUnit = 32.0f;

    /// The game's rules for its maps; they hold until replaced.
    static void setRules(TiledMapRules rules);
    [[nodiscard]] static const TiledMapRules& rules();

    /// Every problem, one line each: `FILE: object ID "name" (Class): what is wrong`, or
    /// `FILE: map: ...` for the map as a whole. Empty when the map is fine.
    [[nodiscard]] static std::vector<std::string> check(const std::filesystem::path& file);
    [[nodiscard]] static std::vector<std::string> check(const std::filesystem::path& file,
                                                        const std::filesystem::path& templateFile);

    /// What the check finds: problems refuse the map; older names load as their new ones and
    /// are only said, one line each (`FILE: object ID "name" (Class): field "a" is now "b"`).
    struct Findings {
        std::vector<std::string> problems;
        std::vector<std::string> oldNames;
    };
    [[nodiscard]] static Findings inspect(const std::filesystem::path& file);
    [[nodiscard]] static Findings inspect(const std::filesystem::path& file, const std::filesystem::path& templateFile);

    /// Loads `templateFile` (skipped when it does not exist) and the map's objects into `scene`, in one build.
    /// Throws `SceneFileError` carrying every problem, one per line.
    static void load(Scene& scene, const std::filesystem::path& file, const std::filesystem::path& templateFile);
    /// The registered loader: the template is the rules' own.
    static void load(Scene& scene, const std::filesystem::path& file);

    /// The rules' template under the engine's assets, or an empty path when they name none.
    [[nodiscard]] static std::filesystem::path defaultTemplate();

    /// A map turned into scene descriptions, ready for `SceneFile::build`.
    struct Converted {
        std::vector<std::string> problems;
        nlohmann::json templateObjects = nlohmann::json::array(); // expanded, map properties applied
        nlohmann::json objects = nlohmann::json::array();         // the map's own object, then the placed ones
        std::optional<Vec3> start; // the point of the rules' start object, when the map has one
        bool hasTemplate = false;
    };
    [[nodiscard]] static Converted convert(const std::filesystem::path& file,
                                           const std::filesystem::path& templateFile);
};

} // namespace bq
