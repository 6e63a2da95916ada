#include "platform/core/TiledMap.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/OldNames.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/TiledConversion.hpp"
#include "platform/core/TiledMapRules.hpp"

namespace bq {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Initialising this constant registers the loader as a side effect; the comma expression then
// yields true, so there is a value to store.
[[maybe_unused]] const bool kTmjLoader =
    (SceneManager::registerLoader(".tmj", [](Scene& s, const fs::path& f) { TiledMap::load(s, f); }), true);

TiledMapRules& storedRules() {
    static TiledMapRules rules;
    return rules;
}

// Template and map in one list, so that every creation step sees the whole level (a component
// may look for the map's objects when it is created).
json sceneObjects(TiledMap::Converted& c, const fs::path& file, const fs::path& templateFile) {
    json objects = json::array();
    if (c.hasTemplate) {
        for (auto& o : SceneFile::withPrivateIds(std::move(c.templateObjects)))
            objects.push_back(std::move(o));
    } else if (!templateFile.empty()) {
        Log::warning(file.string(), ": no level template at ", templateFile.string(), "; loading the map alone");
    }
    for (auto& o : c.objects)
        objects.push_back(std::move(o));
    return objects;
}

// No exception leaves a loader: whatever the map makes a library throw is a problem with the file.
TiledMap::Converted convertSafely(const fs::path& file, const fs::path& templateFile) {
    try {
        return TiledMap::convert(file, templateFile);
    } catch (const std::exception& e) {
        // convert itself catches only SceneFileError. Any other exception ends here, and the
        // problems gathered up to then are replaced by this single one.
        TiledMap::Converted failed;
        failed.problems.push_back(file.string() + ": cannot be read as a level: " + e.what());
        return failed;
    }
}

std::vector<std::string> validate(TiledMap::Converted& c, const fs::path& file, const fs::path& templateFile) {
    if (!c.problems.empty()) return c.problems;
    // Every field is set as a load sets it (numbers in range, shapes with area), nothing awakes.
    auto ctx = std::make_shared<LoadContext>();
    ctx->file = file.string();
    try {
        SceneFile::validate(sceneObjects(c, file, templateFile), ctx, file.string() + ": objects");
    } catch (const std::exception& e) {
        return {e.what()};
    }
    return {};
}

} // namespace

void TiledMap::setRules(TiledMapRules rules) { storedRules() = std::move(rules); }

const TiledMapRules& TiledMap::rules() { return storedRules(); }

fs::path TiledMap::defaultTemplate() {
    const std::string& scene = rules().templateScene;
    return scene.empty() ? fs::path() : Engine::current().asset(scene);
}

TiledMap::Converted TiledMap::convert(const fs::path& file, const fs::path& templateFile) {
    return TiledConversion(file, templateFile, rules()).run();
}

std::vector<std::string> TiledMap::check(const fs::path& file) { return check(file, defaultTemplate()); }

std::vector<std::string> TiledMap::check(const fs::path& file, const fs::path& templateFile) {
    return inspect(file, templateFile).problems;
}

TiledMap::Findings TiledMap::inspect(const fs::path& file) { return inspect(file, defaultTemplate()); }

TiledMap::Findings TiledMap::inspect(const fs::path& file, const fs::path& templateFile) {
    const OldNames::InFile in(file.string());
    const OldNames::Gather gathered; // listed with the problems, not logged
    Converted c = convertSafely(file, templateFile);
    Findings found;
    found.problems = validate(c, file, templateFile);
    found.oldNames = gathered.lines();
    return found;
}

void TiledMap::load(Scene& scene, const fs::path& file) { load(scene, file, defaultTemplate()); }

void TiledMap::load(Scene& scene, const fs::path& file, const fs::path& templateFile) {
    Converted c = convertSafely(file, templateFile);
    if (!c.problems.empty()) {
        std::string all;
        for (const std::string& p : c.problems)
            all += (all.empty() ? "" : "\n") + p;
        throw SceneFileError(all);
    }
    auto ctx = std::make_shared<LoadContext>();
    ctx->file = file.string();
    const OldNames::InFile in(ctx->file); // fields that name types or methods say older ones against the map
    SceneFile::build(scene, sceneObjects(c, file, templateFile), nullptr, ctx, file.string() + ": objects");
}

} // namespace bq
