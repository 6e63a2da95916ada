// Scene files: every input is a clean SceneFileError or a scene.
#include "fuzz/FuzzSupport.hpp"
#include "platform/core/SceneFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)bq::fuzz::engine();
    const auto file = bq::fuzz::inputFile(data, size, "scene.json");
    BQ_FUZZ_LOADER("SceneFile::load", bq::SceneFileError, bq::SceneFile::load(bq::fuzz::engine().activeScene(), file));
    bq::fuzz::clearScene();
    return 0;
}
