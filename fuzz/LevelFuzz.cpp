// Level maps: the checker never throws, and a map it passes loads (or fails with the same words).
#include "fuzz/FuzzSupport.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/TiledMap.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)bq::fuzz::engine();
    const auto file = bq::fuzz::inputFile(data, size, "levels/level.tmj");
    std::vector<std::string> problems;
    BQ_FUZZ_LOADER("TiledMap::check", bq::fuzz::Never, problems = bq::TiledMap::check(file));
    if (!problems.empty()) return 0;
    BQ_FUZZ_LOADER("TiledMap::load", bq::fuzz::Never, {
        try {
            bq::TiledMap::load(bq::fuzz::engine().activeScene(), file);
        } catch (const bq::SceneFileError& e) {
            // The checker said "ok": a load may refuse only what the checker would have refused.
            std::fprintf(stderr, "the checker passed a map the load refuses: %s\n", e.what());
            std::abort();
        }
    });
    bq::fuzz::clearScene();
    return 0;
}
