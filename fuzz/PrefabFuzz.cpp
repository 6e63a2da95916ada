// Prefab files: read, expanded (with the prefabs they name) and built as a copy would be.
#include "fuzz/FuzzSupport.hpp"
#include "platform/core/SceneFile.hpp"

// Takes the input, written to a file, through readJson, expand, validate and build, the last into
// the active scene of the engine that all inputs share. A SceneFileError from one of these steps
// is an ordinary refusal; another exception aborts the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)bq::fuzz::engine();
    const auto file = bq::fuzz::inputFile(data, size, "prefab.json");
    BQ_FUZZ_LOADER("prefab", bq::SceneFileError, {
        const nlohmann::json tree = bq::SceneFile::readJson(file);
        if (!tree.is_object()) throw bq::SceneFileError("a prefab holds one object description");
        const nlohmann::json expanded = bq::SceneFile::expand(tree, file.string());
        auto ctx = std::make_shared<bq::LoadContext>();
        ctx->file = file.string();
        bq::SceneFile::validate(nlohmann::json::array({expanded}), ctx, file.string());
        (void)bq::SceneFile::build(bq::fuzz::engine().activeScene(), nlohmann::json::array({expanded}), nullptr, ctx,
                                   file.string());
    });
    // Runs after a refusal too, so that whatever a half-finished build left is not there for the
    // next input.
    bq::fuzz::clearScene();
    return 0;
}
