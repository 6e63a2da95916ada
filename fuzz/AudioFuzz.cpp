// Sound recipes, songs and the mixer file: each a clean error with its place, or a bounded render.
#include "fuzz/FuzzSupport.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/Synth.hpp"
#include "platform/core/SceneFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)bq::fuzz::engine();
    const auto file = bq::fuzz::inputFile(data, size, "audio.json");
    nlohmann::json doc;
    BQ_FUZZ_LOADER("SceneFile::readJson", bq::SceneFileError, doc = bq::SceneFile::readJson(file));
    // Recipes throw RecipeError; a key of the wrong JSON type throws the reader's own error,
    // which the clip loader catches and logs with the file.
    try {
        (void)bq::Synth::render(doc);
    } catch (const bq::RecipeError&) {
    } catch (const nlohmann::json::exception&) {
    } catch (const std::exception& e) {
        bq::fuzz::escaped("Synth::render", &e);
    }
    BQ_FUZZ_LOADER("AudioMixer::load", std::runtime_error, (void)bq::AudioMixer::load(file));
    return 0;
}
