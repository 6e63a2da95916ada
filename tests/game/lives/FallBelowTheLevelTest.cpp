// A ball with nothing under it falls far below the level and bursts there as in a pit: a level
// the checker let through can still not hold a headless run for ever.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/SceneFile.hpp"
#include "support/GameRun.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Level 1 with its ground taken away: the walls still bound it, so the checker passes it.
fs::path groundlessLevel(const test::TempDir& dir) {
    json map = SceneFile::readJson(fs::path(BONQUIL_SOURCE_ASSETS) / "levels/level01.tmj");
    std::function<void(json&)> strip = [&](json& layers) {
        for (json& layer : layers) {
            if (layer.contains("layers")) strip(layer["layers"]);
            if (!layer.contains("objects")) continue;
            json kept = json::array();
            for (json& o : layer["objects"])
                if (o.value("class", o.value("type", "")) != "Ground") kept.push_back(o);
            layer["objects"] = kept;
        }
    };
    strip(map["layers"]);
    const fs::path file = dir.path() / "groundless.tmj";
    test::writeFile(file, map.dump());
    return file;
}

TEST(FallBelowTheLevel, ABallWithNothingUnderItBurstsAndComesBack) {
    test::TempDir dir;
    const fs::path map = groundlessLevel(dir);
    test::GameRunSettings s;
    s.timeoutSeconds = 120;
    const test::GameRun check = test::runGame({"--check-level", map.string()}, s);
    ASSERT_NE(check.out.find(map.string() + ": ok"), std::string::npos) << check.output;

    const test::GameRun r = test::runHeadless(dir, {"--offline", "--scene", map.string(), "--frames", "600"}, s);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_GE(r.report["respawns"], 1) << "ten seconds of falling and no burst; ball at " << r.report["ball"];
}

} // namespace
} // namespace bq
