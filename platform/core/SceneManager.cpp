/*
 * Maps build indices to scene files and file extensions to loader functions. Index lookups go
 * through a build list cached per assets directory, which can be read before an engine runs.
 * Loaders sit in one process-wide list shared by all engines. Loading a scene and finding the
 * active one are forwarded to the current engine.
 */
#include "platform/core/SceneManager.hpp"

#include <map>
#include <utility>
#include <vector>

#include "platform/core/BuildList.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneFile.hpp"

namespace bq {
namespace {

std::vector<std::pair<std::string, SceneManager::Loader>>& loaders() {
    static std::vector<std::pair<std::string, SceneManager::Loader>> list;
    return list;
}

} // namespace

const BuildList& SceneManager::buildList() {
    // One list per assets directory: tests run engines over assets of their own.
    static std::map<std::filesystem::path, BuildList> lists;
    const Engine* engine = Engine::tryCurrent();
    const std::filesystem::path assets = engine ? engine->assetsDir() : std::filesystem::path(BONQUIL_SOURCE_ASSETS);
    // The empty list is inserted before the read, so a failed read stays cached as empty and is
    // neither retried nor logged again.
    auto [it, fresh] = lists.try_emplace(assets);
    if (fresh) {
        try {
            it->second = BuildList::read(assets / "config/build.json");
        } catch (const SceneFileError& e) {
            Log::error("build list: ", e.what());
        }
    }
    return it->second;
}

std::string SceneManager::scenePath(int buildIndex) { return buildList().path(buildIndex); }

int SceneManager::sceneCountInBuildSettings() { return buildList().size(); }

bool SceneManager::isMade(int buildIndex) {
    const std::string path = scenePath(buildIndex);
    // With an error code, a file system failure yields false instead of an exception.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(Engine::current().asset(path), ec);
}

void SceneManager::registerLoader(const std::string& extension, Loader loader) {
    for (auto& [ext, l] : loaders())
        if (ext == extension) {
            l = std::move(loader);
            return;
        }
    loaders().emplace_back(extension, std::move(loader));
}

// The extension keeps its dot and its case: "a/b.json" looks up ".json". The pointer aims into the
// list, so registering another extension may invalidate it.
const SceneManager::Loader* SceneManager::loaderFor(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    for (const auto& [e, l] : loaders())
        if (e == ext) return &l;
    return nullptr;
}

void SceneManager::loadScene(int buildIndex) { Engine::current().loadScene(buildIndex); }

Scene& SceneManager::getActiveScene() { return Engine::current().activeScene(); }

} // namespace bq
