#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/InputFile.hpp"
#include "platform/core/JsonFields.hpp"
#include "platform/core/Scene.hpp"

namespace bq {

/// A scene or prefab file that cannot be used: the message names the file and the place.
class SceneFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What an object was built from, kept so that copies can be made of it later.
struct SceneObject::Source {
    std::shared_ptr<const nlohmann::json> tree; // the object's description, prefabs already merged
    std::shared_ptr<LoadContext> context;       // the ids of the file it came from
};

/// Scene files (`assets/scenes/*.json`) and prefabs (`assets/prefabs/*.json`).
///
/// A scene: `{"name": "start", "objects": [OBJECT, ...]}`. An object:
/// `{"id": 3, "name": "Main Camera", "tag": "MainCamera", "layer": 0, "active": true,
///   "position": [x, y, z], "rotation": degrees, "scale": [x, y],
///   "prefab": "prefabs/Ground.json", "components": [{"type": "Camera", "orthographicSize": 5}],
///   "children": [OBJECT, ...]}`.
/// Component entries hold "type", optional "enabled", and authored fields by name; a field that
/// refers to another object of the file says `{"ref": id}`. With "prefab", the prefab's object
/// is the base: the entry's keys replace its own, components of the same type merge their
/// fields, children of the same name merge, others are added.
class SceneFile {
public:
    /// Fills `scene` from a scene file and brings its objects to life. Throws `SceneFileError`.
    static void load(Scene& scene, const std::filesystem::path& file);
    /// Parses a JSON file; a syntax error names the file, line and column. A file that is not
    /// regular or is over `maxBytes` is refused before it is read (`what` names it in the message).
    [[nodiscard]] static nlohmann::json readJson(const std::filesystem::path& file,
                                                 std::size_t maxBytes = InputFile::kMaxSceneBytes,
                                                 const std::string& what = "a JSON file");

    /// Builds objects from descriptions (prefabs merged), sets their fields, brings them to life.
    /// `where` names the place for messages. Returns the roots made.
    /// With `position`, the roots are placed there (world) before they awake.
    static std::vector<SceneObject*> build(Scene& scene, const nlohmann::json& objects, SceneObject* parent,
                                           std::shared_ptr<LoadContext> context, const std::string& where,
                                           std::optional<Vec3> position = std::nullopt);
    /// Sets every field of the descriptions as `build` does and throws what it would throw, then
    /// takes away what it made: nothing awakes, so a checker refuses exactly what a load refuses.
    static void validate(const nlohmann::json& objects, std::shared_ptr<LoadContext> context, const std::string& where);
    /// A copy of a loaded object, from the description it was built from.
    static SceneObject* instantiate(const SceneObject& original, Scene& scene, SceneObject* parent,
                                    std::optional<Vec3> position = std::nullopt);
    /// A prefab file's object tree, with its own prefabs merged (cached by path).
    [[nodiscard]] static std::shared_ptr<const nlohmann::json> prefab(const std::string& relativePath);
    /// Object descriptions whose ids (and the references to them) are renumbered so that they
    /// cannot clash with another file's, for building a template together with a scene.
    [[nodiscard]] static nlohmann::json withPrivateIds(nlohmann::json objects);
    /// Resolves "prefab" keys in a description, recursively.
    [[nodiscard]] static nlohmann::json expand(const nlohmann::json& object, const std::string& where, int depth = 0);
};

/// A field that names a prefab: `"prefabs/Bullet.json"`. Copies are made with `instantiate`.
struct Prefab {
    std::string path;
    std::shared_ptr<const nlohmann::json> tree;

    [[nodiscard]] explicit operator bool() const { return static_cast<bool>(tree); }
    /// A live copy in the active scene (under `parent` when given) at a world position.
    SceneObject* instantiate(SceneObject* parent = nullptr) const;
    SceneObject* instantiate(Vec3 position, SceneObject* parent = nullptr) const;

private:
    SceneObject* instantiateAt(std::optional<Vec3> position, SceneObject* parent) const;
};
void fromJson(const nlohmann::json& j, Prefab& out, LoadContext& ctx);

} // namespace bq
