/*
 * Lets a test bring its own assets: it writes and reads whole files, points an engine
 * configuration at a temporary directory, and swaps the map loader's rules for a scope.
 */
#include "support/OwnAssets.hpp"

#include <fstream>
#include <sstream>

#include "platform/core/TiledMap.hpp"
#include "support/TestEngine.hpp"

namespace bq::test {

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

EngineConfig ownAssets(const TempDir& dir, bool withBuildList) {
    if (withBuildList) {
        std::filesystem::create_directories(dir.path() / "config");
        std::filesystem::copy_file(std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "config/build.json",
                                   dir.path() / "config/build.json", std::filesystem::copy_options::overwrite_existing);
    }
    // The folder is removed with `dir`, so `dir` must outlive an engine that reads from it.
    EngineConfig c;
    c.assetsDir = dir.path();
    return c;
}

// The old rules are copied before the new ones go in; nested swaps must end in reverse order.
MapRulesFor::MapRulesFor(const TiledMapRules& rules) : saved_(TiledMap::rules()) { TiledMap::setRules(rules); }

MapRulesFor::~MapRulesFor() { TiledMap::setRules(saved_); }

} // namespace bq::test
