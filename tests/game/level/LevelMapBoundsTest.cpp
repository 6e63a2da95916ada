// Maps the checker must refuse because the ball could fall for ever in them: a solid of no size
// that stops nothing, a start outside the walls.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/SceneFile.hpp"
#include "platform/core/TiledMap.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
const fs::path kData = fs::path(BONQUIL_TEST_DATA) / "levels";

// One edit to a good map and the complaints it must cause, in order. The name also becomes the
// test's name, so it may hold only letters, digits and underscores. PrintTo makes a failure show
// that name instead of the raw bytes of the struct.
struct BoundsCase {
    const char* name;
    std::function<void(json& map)> edit;
    std::vector<std::string> lines; // each after "FILE: "; none for a map that passes
    friend void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }
};

// Finds an object of the first layer by its id and returns a reference into the map, so that
// assigning to its fields edits the map itself. It throws when the id is gone, because a changed
// good.tmj should fail with a clear message and not leave a case unedited.
json& object(json& map, int id) {
    for (auto& o : map["layers"][0]["objects"])
        if (o["id"] == id) return o;
    throw std::runtime_error("good.tmj has no object " + std::to_string(id));
}

class LevelMapBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(LevelMapBounds, AreCheckedAsTheLoadChecksThem) {
    test::TestEngine t;
    // Every case starts from a fresh copy in memory; the edited map is written to the engine's
    // data directory, so good.tmj itself is left as it is.
    json map = SceneFile::readJson(kData / "good.tmj");
    GetParam().edit(map);
    const fs::path file = t.dataDir() / "edited.tmj";
    test::writeFile(file, map.dump(1));
    const std::vector<std::string> problems = TiledMap::check(file, kData / "template.json");
    // The counts must match before the loop pairs the lines by index. This also makes the cases
    // with no expected lines meaningful: any complaint at all fails them.
    ASSERT_EQ(problems.size(), GetParam().lines.size()) << testing::PrintToString(problems);
    // rfind with position 0 can match only at the start, so this is a prefix test: the checker may
    // add more text after the expected words, but the file, the object and the reason must come
    // first.
    for (std::size_t i = 0; i < problems.size(); ++i)
        EXPECT_EQ(problems[i].rfind(file.string() + ": " + GetParam().lines[i], 0), 0u) << problems[i];
}

const std::string kNoSize = "is solid but has no width or height: one of no size stops nothing";
const std::string kOutside = " pixels lies outside the Wall objects, which span (-32.0, 0.0) to (672.0, 320.0)";

// Ids of good.tmj: 1 and 2 the walls, from (-32, 0) to (672, 320) together; 3 the BallStart at
// (64, 256); 5 the Ground "platformaGore"; 7 a TravellingPlatform; 9 a Trampoline.
INSTANTIATE_TEST_SUITE_P(Maps, LevelMapBounds,
                         testing::Values(BoundsCase{"as_it_is", [](json&) {}, {}},
                                         BoundsCase{"ground_of_no_width",
                                                    [](json& m) { object(m, 5)["width"] = 0; },
                                                    {"object 5 \"platformaGore\" (Ground): " + kNoSize}},
                                         BoundsCase{"wall_of_no_height",
                                                    [](json& m) { object(m, 1)["height"] = 0; },
                                                    {"object 1 \"wallmiddle (3)\" (Wall): " + kNoSize}},
                                         BoundsCase{"platform_as_a_point",
                                                    [](json& m) {
                                                        // A Tiled point has no extent, so the flag is set
                                                        // along with both sizes to look like a platform
                                                        // placed with the point tool.
                                                        object(m, 7)["point"] = true;
                                                        object(m, 7)["width"] = object(m, 7)["height"] = 0;
                                                    },
                                                    {"object 7 \"\" (TravellingPlatform): " + kNoSize}},
                                         // A trampoline is no solid: a point of one is a placement, not a fault.
                                         BoundsCase{
                                             "trampoline_of_no_size", [](json& m) { object(m, 9)["width"] = 0; }, {}},
                                         BoundsCase{"start_far_away",
                                                    [](json& m) { object(m, 3)["x"] = object(m, 3)["y"] = 1e7; },
                                                    {"map: the BallStart at (10000000.0, 10000000.0)" + kOutside}},
                                         BoundsCase{"start_above_the_walls",
                                                    [](json& m) { object(m, 3)["y"] = -64; },
                                                    {"map: the BallStart at (64.0, -64.0)" + kOutside}},
                                         BoundsCase{"start_on_a_wall", [](json& m) { object(m, 3)["x"] = -32; }, {}}),
                         [](const testing::TestParamInfo<BoundsCase>& i) { return i.param.name; });

} // namespace
} // namespace bq
