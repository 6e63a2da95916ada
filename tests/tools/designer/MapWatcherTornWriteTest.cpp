// A map caught in the middle of its save is not checked: the watcher waits until it holds still.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "../../game/ball/BallRig.hpp"
#include "platform/core/SceneFile.hpp"
#include "support/TestEngine.hpp"
#include "tools/designer/LevelStart.hpp"
#include "tools/designer/MapWatcher.hpp"

namespace bq {
namespace {

namespace fs = std::filesystem;

TEST(MapWatcherTornWrite, AHalfWrittenMapIsNeitherReportedNorLoaded) {
    test::TempDir dir;
    const fs::path file = dir.path() / "level.tmj";
    const nlohmann::json map =
        SceneFile::readJson(fs::path(BONQUIL_SOURCE_ASSETS).parent_path() / "assets/levels/level01.tmj");
    const std::string text = map.dump(1);
    std::ofstream(file) << text;
    test::BallRig rig(file.string());
    Engine& engine = rig.engine().engine();
    LevelStart::skipOpening(engine);
    MapWatcher& watcher = MapWatcher::watch(engine, file);
    watcher.pollInterval = 0; // a look each frame, so the test knows which look sees what
    rig.frames(5);

    nlohmann::json moved = map;
    for (auto& layer : moved["layers"])
        for (auto& o : layer["objects"])
            if (o["id"] == 3) o["x"] = -64;
    const std::string whole = moved.dump(1);
    testing::internal::CaptureStdout();
    std::ofstream(file, std::ios::trunc) << whole.substr(0, whole.size() / 2); // the editor's first write
    rig.frames(1);
    std::ofstream(file, std::ios::trunc) << whole; // and its last
    rig.frames(5);
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(printed, file.string() + ": ok\n") << "only the whole map is checked";
    EXPECT_FALSE(watcher.overlayShown());
    EXPECT_EQ(watcher.reloads(), 1);
}

} // namespace
} // namespace bq
