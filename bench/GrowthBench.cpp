// The largest level laid end to end 1, 2, 5 and 10 times (one ball start, one gate, one start
// checkpoint): a frame at rest and a load should cost no more per object as the level grows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Goal.hpp"
#include "Levels.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneFile.hpp"

namespace {

// Copy c adds c times this to every id, so object 42 becomes 300042 in copy 3. Ids stay distinct
// as long as those in the map are below the stride.
constexpr int kIdStride = 100000;

// True for an object the long level may hold only once: by its type, or by a startPoint property
// set to true. Copies after the first leave these out.
bool unique(const nlohmann::json& o) {
    const std::string type = o.value("type", std::string());
    if (type == "BallStart" || type == "Gate") return true;
    // The name is compared first because value() throws when what is stored is not a bool, and
    // other properties may well hold numbers or strings.
    for (const auto& p : o.value("properties", nlohmann::json::array()))
        if (p.value("name", std::string()) == "startPoint" && p.value("value", false)) return true;
    return false;
}

// `copies` of the map side by side, written beside the temporary directory.
std::filesystem::path laidEndToEnd(const std::filesystem::path& file, int copies) {
    nlohmann::json map = bq::SceneFile::readJson(file);
    // The width of one copy in pixels, the unit of the objects' x: 100 tiles of 32 make 3200, so
    // copy 2 is moved right by 6400.
    const double width = map.value("width", 0.0) * map.value("tilewidth", 32.0);
    for (auto& layer : map["layers"]) {
        // Layers without objects are kept once, as they are; only objects are repeated.
        if (!layer.contains("objects")) continue;
        nlohmann::json out = nlohmann::json::array();
        // Each object is taken by value, because the layer's own array is read again for the next
        // copy and must keep its first ids and positions.
        for (int c = 0; c < copies; ++c)
            for (nlohmann::json o : layer["objects"]) {
                if (c > 0 && unique(o)) continue;
                o["id"] = o.value("id", 0) + c * kIdStride;
                o["x"] = o.value("x", 0.0) + c * width;
                // A property that refers to another object moves by the same offset as the ids, so
                // a link inside copy 2 leads to an object of copy 2 and not back to the first.
                // Zero and negative values name no object and stay as they are.
                if (o.contains("properties"))
                    for (auto& p : o["properties"])
                        if (p.value("type", std::string()) == "object" && p["value"].is_number_integer() &&
                            p["value"].get<int>() > 0)
                            p["value"] = p["value"].get<int>() + c * kIdStride;
                out.push_back(std::move(o));
            }
        // Replaced only now, when every copy has been made from the old array.
        layer["objects"] = std::move(out);
    }
    map["width"] = map.value("width", 0) * copies;
    // Above every id given out: with 10 copies the ids end below 1000000 and this is 1000001.
    map["nextobjectid"] = copies * kIdStride + 1;
    // The process id keeps two runs at once from writing the same file, and the count keeps the
    // lengths apart.
    const std::filesystem::path to =
        std::filesystem::temp_directory_path() / ("bonquil-bench-" + std::to_string(::getpid()) + "-x" +
                                                  std::to_string(copies) + "-" + file.filename().string());
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a caller opens it.
    std::ofstream(to) << map.dump();
    return to;
}

// Returns the mean microseconds of a frame at rest, and fills in the object count and the mean
// milliseconds of five loads. The engine is left with the scene loaded.
double restFrameUs(bq::Engine& engine, const std::filesystem::path& file, std::size_t& objects, double& loadMs) {
    engine.loadSceneNow(file); // the prefab cache warmed
    bq::bench::Stopwatch load;
    for (int i = 0; i < 5; ++i) {
        load.start();
        engine.loadSceneNow(file);
        load.stop();
    }
    loadMs = load.meanMs();
    objects = engine.activeScene().objects().size();
    // Time for whatever moves after a load to come to rest; these frames are not measured.
    for (int i = 0; i < 240; ++i)
        engine.frame();
    bq::bench::Stopwatch watch;
    for (int i = 0; i < 2000; ++i) {
        watch.start();
        engine.frame();
        watch.stop();
    }
    return watch.meanMs() * 1000;
}

void BM_CostGrowthWithLevelLength(benchmark::State& state) {
    bq::Log::setEchoToStderr(false);
    bq::EngineConfig config = bq::bench::levelEngine();
    bq::Engine engine(config);
    const auto map = bq::bench::largestLevel(engine);
    double worstFrame = 0, worstLoad = 0;
    std::string text;
    for (auto _ : state) {
        std::size_t baseObjects = 0;
        double baseUs = 0, baseLoad = 0;
        // The single copy has to come first: its figures are what the longer ones are divided by.
        for (const int copies : {1, 2, 5, 10}) {
            const auto file = laidEndToEnd(map.file, copies);
            std::size_t objects = 0;
            double loadMs = 0;
            const double us = restFrameUs(engine, file, objects, loadMs);
            std::error_code ec;
            // Removed before the check below, so a failed load leaves no file behind. With an
            // error code passed, a failed removal does not throw.
            std::filesystem::remove(file, ec);
            if (objects == 0) {
                state.SkipWithError(("the level laid " + std::to_string(copies) + " times did not load").c_str());
                return;
            }
            if (copies == 1) {
                baseObjects = objects;
                baseUs = us;
                baseLoad = loadMs;
                continue;
            }
            // Cost per object against the level as shipped: 1 is linear.
            const double perObject = static_cast<double>(objects) / static_cast<double>(baseObjects);
            // For example, 300 objects at 6 us against 2700 at 54 us: nine times the time for nine
            // times the objects gives 1. At 81 us it would give 1.5.
            const double frameGrowth = us / baseUs / perObject, loadGrowth = loadMs / baseLoad / perObject;
            worstFrame = std::max(worstFrame, frameGrowth);
            worstLoad = std::max(worstLoad, loadGrowth);
            state.counters["frame_us_x" + std::to_string(copies)] = us;
            state.counters["load_ms_x" + std::to_string(copies)] = loadMs;
            text += " x" + std::to_string(copies) + ": " + std::to_string(objects) + " objects";
        }
        // The single copy leaves the loop early, before the counters are set, so its figures are
        // added here.
        state.counters["frame_us_x1"] = baseUs;
        state.counters["load_ms_x1"] = baseLoad;
    }
    state.counters["frame_growth_per_object"] = worstFrame;
    // Load growth is only reported; the goal below judges frame growth alone.
    state.counters["load_growth_per_object"] = worstLoad;
    // Linear or better: the cost of an object no higher in the longest copy than in the level itself.
    bq::bench::goal(state,
                    ("level " + std::to_string(map.level) + " laid end to end," + text +
                     "; frame cost per object against the level's own")
                        .c_str(),
                    worstFrame, 1);
}
// One iteration is already 24 loads and 8960 frames over the four lengths, and a second would add
// the same object counts to the label again.
BENCHMARK(BM_CostGrowthWithLevelLength)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
