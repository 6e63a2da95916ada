// A designer's loop: a watched map reloads in place when saved, a broken save shows the checker's
// lines over the last good version, and the Tiled project's commands run the game on the map.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include "../../game/ball/BallRig.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/TiledMap.hpp"
#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"
#include "tools/designer/LevelStart.hpp"
#include "tools/designer/MapWatcher.hpp"

namespace bq {
namespace {

namespace fs = std::filesystem;
const fs::path kRepo = fs::path(BONQUIL_SOURCE_ASSETS).parent_path();

/// Level 1, copied where the test may edit it, played with the opening skipped and watched.
class Watched {
public:
    /// With `startAt`, the ball's start follows it on later loads, set up first as the game does.
    explicit Watched(const std::string& startAt = "")
        : file_(dir_.path() / "level.tmj"), map_(SceneFile::readJson(kRepo / "assets/levels/level01.tmj")) {
        save(map_);
        rig_.emplace(file_.string());
        Engine& engine = rig_->engine().engine();
        if (!startAt.empty()) {
            Options options;
            options.set("--start-at", startAt);
            LevelStart::install(engine, options, file_);
        }
        LevelStart::skipOpening(engine);
        watcher_ = &MapWatcher::watch(engine, file_);
    }
    test::BallRig& rig() { return *rig_; }
    MapWatcher& watcher() { return *watcher_; }
    const fs::path& file() const { return file_; }
    /// The map as first copied, to edit and save.
    nlohmann::json map() const { return map_; }
    void save(const nlohmann::json& map) const { write(map.dump(1)); }
    void write(const std::string& text) const { std::ofstream(file_, std::ios::trunc) << text; }
    /// The map object with `id`, to edit.
    static nlohmann::json& object(nlohmann::json& map, int id) {
        for (auto& layer : map["layers"])
            for (auto& o : layer["objects"])
                if (o["id"] == id) return o;
        throw std::runtime_error("no object " + std::to_string(id));
    }
    Vec2 camera() { return rig_->engine().engine().find("Main Camera")->transform().position().xy(); }
    /// The ball resting on level 1's second ground piece, the view settled on it.
    void restOnSecondGround() {
        rig_->ball().transform().setPosition({16, 3.5f, 0});
        rig_->body().setVelocity({0, 0});
        rig_->seconds(2);
    }

private:
    test::TempDir dir_;
    fs::path file_;
    nlohmann::json map_;
    std::optional<test::BallRig> rig_;
    MapWatcher* watcher_ = nullptr;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += (all.empty() ? "" : "\n") + l;
    return all;
}

TEST(MapWatcher, ASavedMapReloadsInPlaceKeepingTheCameraAndTheBall) {
    Watched w("3"); // a start elsewhere does not take the ball from where it is
    w.restOnSecondGround();
    const Vec2 ball = w.rig().ballAt(), camera = w.camera();
    ASSERT_NEAR(ball.y, 3.4f, 0.05f) << "resting on the ground";

    nlohmann::json map = w.map();
    Watched::object(map, 3)["x"] = -64; // the first ground piece, two units to the left
    testing::internal::CaptureStdout();
    w.save(map);
    w.rig().seconds(1); // within a second of the save
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(w.watcher().reloads(), 1);
    EXPECT_NE(printed.find(w.file().string() + ": ok"), std::string::npos) << printed;
    EXPECT_FALSE(w.watcher().overlayShown());
    const SceneObject* ground = w.rig().engine().engine().find("platformaGore");
    ASSERT_NE(ground, nullptr);
    EXPECT_NEAR(ground->transform().position().x, (-64 + 352 / 2) / 32.0f, 1e-3);
    EXPECT_LT(Vec2::distance(w.rig().ballAt(), ball), 0.05f) << w.rig().ballAt().x << ", " << w.rig().ballAt().y;
    EXPECT_LT(Vec2::distance(w.camera(), camera), 0.05f) << w.camera().x << ", " << w.camera().y;
    // No second opening at each save: the ball can be aimed at once.
    const FollowCamera& follow = *w.rig().engine().engine().find("Main Camera")->getComponent<FollowCamera>();
    EXPECT_FALSE(follow.countingDown());
    EXPECT_FALSE(follow.glidingToDoor());
    EXPECT_TRUE(w.rig().ballController().enabled());
}

TEST(MapWatcher, ABallWhosePlaceIsTakenStartsAtTheStart) {
    struct Case {
        const char* startAt; // "" for the map's BallStart
        Vec2 at;             // where the ball then rests
    };
    const Case cases[] = {
        {"", {192 / 32.0f, 2.4f}}, // level 1's BallStart, on the first ground piece
        {"4", {16, 5.4f}},         // on top of the second ground piece where it is now
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startAt);
        Watched w(c.startAt);
        w.restOnSecondGround();
        nlohmann::json map = w.map();
        Watched::object(map, 4)["y"] = 544 - 64; // the second ground piece, two units higher, through the ball
        w.save(map);
        w.rig().seconds(1);
        ASSERT_EQ(w.watcher().reloads(), 1);
        EXPECT_NEAR(w.rig().ballAt().x, c.at.x, 0.05f);
        EXPECT_NEAR(w.rig().ballAt().y, c.at.y, 0.25f);
    }
}

TEST(MapWatcher, ABrokenMapShowsTheCheckersLinesAndTheLastGoodVersionPlaysOn) {
    Watched w;
    w.rig().seconds(0.5f);
    nlohmann::json broken = w.map();
    for (auto& layer : broken["layers"]) { // no gate any more
        nlohmann::json kept = nlohmann::json::array();
        for (const auto& o : layer["objects"])
            if (o["type"] != "Gate") kept.push_back(o);
        layer["objects"] = kept;
    }
    Watched::object(broken, 4)["properties"] = {{{"name", "bounce"}, {"type", "float"}, {"value", 2}}};

    struct Save {
        const char* what;
        std::function<void()> write;
    };
    const Save saves[] = {
        {"a map with problems", [&] { w.save(broken); }},
        {"a map cut off mid-write", [&] { w.write(broken.dump().substr(0, 200)); }},
    };
    for (const Save& s : saves) {
        SCOPED_TRACE(s.what);
        testing::internal::CaptureStdout();
        s.write();
        w.rig().seconds(1);
        const std::string printed = testing::internal::GetCapturedStdout();
        const std::vector<std::string> problems = TiledMap::check(w.file());
        ASSERT_FALSE(problems.empty());
        EXPECT_TRUE(w.watcher().overlayShown());
        EXPECT_EQ(w.watcher().overlayText(), joined(problems));
        EXPECT_NE(printed.find(problems.front()), std::string::npos) << printed;
        EXPECT_EQ(w.watcher().problems(), problems);
        EXPECT_EQ(w.watcher().reloads(), 0);
        EXPECT_NE(w.rig().engine().engine().findWithTag("Gate"), nullptr) << "the last good version still plays";
    }
    w.save(w.map()); // fixed
    w.rig().seconds(1);
    EXPECT_FALSE(w.watcher().overlayShown());
    EXPECT_EQ(w.watcher().overlayText(), "");
    EXPECT_EQ(w.watcher().reloads(), 1);
}

TEST(MapWatcher, AMapBrokenFromTheStartPlaysOnceFixed) {
    test::TempDir dir;
    const fs::path file = dir.path() / "level.tmj";
    const nlohmann::json good = SceneFile::readJson(kRepo / "assets/levels/level01.tmj");
    nlohmann::json broken = good;
    Watched::object(broken, 4)["type"] = "Grond";
    std::ofstream(file) << broken.dump();
    test::BallRig rig(file.string());
    ASSERT_EQ(rig.engine().engine().findWithTag("ball"), nullptr) << "nothing loads";
    MapWatcher& w = MapWatcher::watch(rig.engine().engine(), file);
    rig.seconds(0.5f);
    EXPECT_TRUE(w.overlayShown());
    EXPECT_EQ(w.overlayText(), joined(TiledMap::check(file)));

    std::ofstream(file, std::ios::trunc) << good.dump();
    rig.seconds(1);
    EXPECT_FALSE(w.overlayShown());
    EXPECT_EQ(w.reloads(), 1);
    ASSERT_NE(rig.engine().engine().findWithTag("ball"), nullptr);
    EXPECT_NEAR(rig.ballAt().x, 6, 0.05f) << "at its start";
}

/// Runs the game binary from the repository's root with `args`, in a data directory of its own.
test::GameRun game(std::vector<std::string> args) {
    test::TempDir dir;
    args.insert(args.begin(), {"--data-dir", dir.path().string()});
    test::GameRunSettings fromTheRoot;
    fromTheRoot.workingDirectory = kRepo;
    return test::runGame(args, fromTheRoot);
}

// Tiled 1.8 keeps a project's commands in the project file and fills in %mapfile (quoted) and
// %projectpath; `./run play ARGS` runs the game binary with ARGS.
TEST(MapWatcher, TiledProjectCommandsPlayAndCheckTheMapBeingEdited) {
    const fs::path project = kRepo / "assets/levels/bonquil.tiled-project";
    const nlohmann::json doc = SceneFile::readJson(project);
    std::map<std::string, nlohmann::json> commands;
    for (const auto& c : doc["commands"])
        commands[c["name"]] = c;
    ASSERT_TRUE(commands.count("Play this map"));
    ASSERT_TRUE(commands.count("Check this map"));

    const std::string map = (kRepo / "assets/levels/level01.tmj").string();
    auto expand = [&](std::string s) {
        s = std::regex_replace(s, std::regex("%projectpath"), project.parent_path().string());
        return std::regex_replace(s, std::regex("%mapfile"), "'" + map + "'");
    };
    for (const auto& [name, c] : commands) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(c["enabled"].get<bool>());
        EXPECT_TRUE(c["saveBeforeExecute"].get<bool>()) << "the game sees what the editor shows";
        EXPECT_EQ(fs::weakly_canonical(expand(c["workingDirectory"])), fs::weakly_canonical(kRepo));
        EXPECT_EQ(fs::weakly_canonical(expand(c["command"])), fs::weakly_canonical(kRepo / "run"));
        const std::string args = c["arguments"];
        ASSERT_EQ(args.rfind("play ", 0), 0u) << args;
        EXPECT_NE(args.find("%mapfile"), std::string::npos) << args;
    }
    EXPECT_NE(commands["Play this map"]["arguments"].get<std::string>().find("--watch"), std::string::npos);

    // What `./run play` hands the game binary, the map's name one word however it is spelt.
    auto gameArgs = [&](const std::string& name) {
        std::vector<std::string> args;
        for (const std::string& w : test::words(commands[name]["arguments"].get<std::string>().substr(5)))
            args.push_back(w == "%mapfile" ? map : w);
        return args;
    };
    const test::GameRun check = game(gameArgs("Check this map"));
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.out.find(map + ": ok"), std::string::npos) << check.output;
    std::vector<std::string> playArgs = gameArgs("Play this map");
    playArgs.insert(playArgs.end(), {"--headless", "--frames", "30"});
    const test::GameRun play = game(playArgs);
    EXPECT_EQ(play.status, 0) << play.output;
    EXPECT_NE(play.out.find(map + ": ok"), std::string::npos) << "the watch prints its first verdict: " << play.output;
}

TEST(MapWatcher, WatchNeedsALevelMap) {
    const test::GameRun r = game(test::words("--watch --headless --frames 2 --scene assets/scenes/sandbox.json"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--watch needs a level map"), std::string::npos) << r.output;
}

} // namespace
} // namespace bq
