#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace bq {

class BuildList;
class Scene;

/// Where the scenes of the build list live, and how files of other kinds are loaded.
class SceneManager {
public:
    // The slots game code names; assets/config/build.json lists the scene files in this order.
    static constexpr int kStartScene = 0;
    static constexpr int kLevelSelection = 1;
    static constexpr int kFirstLevel = 2;

    /// The build list of the running engine's assets (of the source tree's before one starts),
    /// read from `config/build.json` on first use. A missing or bad file is logged as an error
    /// naming the file and the place, and leaves the list empty.
    [[nodiscard]] static const BuildList& buildList();
    /// The file of a build index, relative to the assets directory, or "" when out of range.
    [[nodiscard]] static std::string scenePath(int buildIndex);
    [[nodiscard]] static int sceneCountInBuildSettings();
    /// Whether the running engine's assets hold the file of a build index: the stages' later levels
    /// are made one by one, and a player must not be sent to one that is not there yet.
    [[nodiscard]] static bool isMade(int buildIndex);

    /// Loads a file of a given extension into a fresh scene; throws `SceneFileError` on bad content.
    using Loader = std::function<void(Scene&, const std::filesystem::path&)>;
    static void registerLoader(const std::string& extension, Loader loader);
    [[nodiscard]] static const Loader* loaderFor(const std::filesystem::path& file);

    // The usual calls of game code.
    static void loadScene(int buildIndex);
    [[nodiscard]] static Scene& getActiveScene();
};

} // namespace bq
