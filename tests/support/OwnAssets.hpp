#pragma once
#include <filesystem>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/TiledMapRules.hpp"

namespace bq::test {

class TempDir;

/// Writes `text` to `file`, making the folders it needs.
void writeFile(const std::filesystem::path& file, const std::string& text);
/// The whole of `file`, byte for byte; empty when it cannot be read.
[[nodiscard]] std::string readFile(const std::filesystem::path& file);

/// An engine configuration that reads the assets under `dir`, a test's own. With `withBuildList`
/// the game's build list is copied in first, for tests that open build slots.
[[nodiscard]] EngineConfig ownAssets(const TempDir& dir, bool withBuildList = false);

/// Gives the map loader other rules for a test and puts the game's back when it goes.
class MapRulesFor {
public:
    explicit MapRulesFor(const TiledMapRules& rules);
    ~MapRulesFor();
    MapRulesFor(const MapRulesFor&) = delete;
    MapRulesFor& operator=(const MapRulesFor&) = delete;

private:
    TiledMapRules saved_;
};

} // namespace bq::test
