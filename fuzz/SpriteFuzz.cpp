// Sprite recipes: the generated textures of assets/sprites and the shapes sprites are drawn with.
#include "fuzz/FuzzSupport.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/TextureRecipe.hpp"

// Reads the input as JSON, renders its texture member, if it has one, through a TextureRecipe,
// then reads the whole document as a Sprite. FieldError and SceneFileError count as refusals;
// other exceptions abort.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)bq::fuzz::engine();
    const auto file = bq::fuzz::inputFile(data, size, "sprite.json");
    BQ_FUZZ_LOADER("sprite recipe", bq::SceneFileError, {
        const nlohmann::json doc = bq::SceneFile::readJson(file);
        bq::LoadContext ctx;
        ctx.file = file.string();
        try {
            if (doc.is_object() && doc.contains("texture")) {
                bq::TextureRecipe r;
                fromJson(doc["texture"], r, ctx);
                (void)r.pixels();
            }
            // Reached only when the texture part did not throw, as both share one try.
            bq::Sprite sprite;
            fromJson(doc, sprite, ctx);
        } catch (const bq::FieldError&) {
        }
    });
    return 0;
}
