#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Scene.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

/// Level maps made in the Tiled editor (`.tmj`, Tiled's JSON), loaded on top of a template scene.
///
/// - 32 pixels are one world unit; Tiled's y points down, the world's up, and the bottom edge of
///   the map is world y 0.
/// - Every object of an object layer names a prefab by its class (`class`, or `type` as Tiled 1.8
///   writes it): `prefabs/<Class>.json`. Its name becomes the scene object's name.
/// - A custom property sets the authored field of that name on the first component of the prefab
///   (root first) that has it; an `object` property is a reference to another object of the map,
///   of the class the property expects (a `TravellingPlatform` needs a `path`: a `Path` of 2 points or more).
/// - A rectangle's size sets the `size` field of the prefab root's components; a polyline's or
///   polygon's points set `points` (local, world units), a polygon also `closed`.
/// - A `BallStart` object moves the template's object tagged "ball" to its point.
/// - Map properties set fields of the template's components and of `prefabs/Level.json`, which
///   every map gets as its object "Level"; the project's class "Level" lists the ones a map may set.
/// - A member of the wrong JSON type is a problem reported like any other, never an exception.
/// - `bonquil.tiled-project` beside the maps (assets/levels/) types the properties: each class's
///   members are the properties an object may carry; the class "Level" types the map's. Tiled 1.8
///   reads the same classes from `objecttypes.json`, which the project names.
class TiledMap {
public:
    static constexpr float kPixelsPerUnit = 32.0f;

    /// Every problem, one line each: `FILE: object ID "name" (Class): what is wrong`, or
    /// `FILE: map: ...` for the map as a whole. Empty when the map is fine.
    [[nodiscard]] static std::vector<std::string> check(const std::filesystem::path& file);
    [[nodiscard]] static std::vector<std::string> check(const std::filesystem::path& file,
                                                        const std::filesystem::path& templateFile);

    /// Loads `templateFile` (skipped when it does not exist) and the map's objects into `scene`, in one build.
    /// Throws `SceneFileError` carrying every problem, one per line.
    static void load(Scene& scene, const std::filesystem::path& file, const std::filesystem::path& templateFile);
    /// The registered loader: the template is assets/scenes/level_template.json.
    static void load(Scene& scene, const std::filesystem::path& file);

    /// The template every level shares, under the engine's assets.
    [[nodiscard]] static std::filesystem::path defaultTemplate();

    /// A map turned into scene descriptions, ready for `SceneFile::build`.
    struct Converted {
        std::vector<std::string> problems;
        nlohmann::json templateObjects = nlohmann::json::array(); // expanded, map properties applied
        nlohmann::json objects = nlohmann::json::array();         // the Level object, then the map's
        std::optional<Vec3> ballStart;
        bool hasTemplate = false;
    };
    [[nodiscard]] static Converted convert(const std::filesystem::path& file,
                                           const std::filesystem::path& templateFile);
};

} // namespace bq
