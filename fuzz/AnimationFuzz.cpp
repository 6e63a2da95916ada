// Animation assets: state machines and skeletal animations, each a clean AnimAssetError or an asset.
#include "fuzz/FuzzSupport.hpp"
#include "platform/anim/AnimAssetReader.hpp"
#include "platform/anim/AnimatorController.hpp"
#include "platform/anim/SkeletonData.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)bq::fuzz::engine();
    const auto file = bq::fuzz::inputFile(data, size, "animation.json");
    BQ_FUZZ_LOADER("AnimatorController::load", bq::AnimAssetError, (void)bq::AnimatorController::load(file));
    BQ_FUZZ_LOADER("SkeletonData::load", bq::AnimAssetError, (void)bq::SkeletonData::load(file));
    return 0;
}
