/*
 * Loads named animations from an asset file and shares the parsed result through a cache keyed by
 * path and checked against the file's write time.
 */
#include "platform/anim/SkeletonData.hpp"

#include "platform/anim/AnimAssetReader.hpp"

namespace bq {

// The pointer leads into this asset's map, so the caller must keep the asset alive while using it.
const AnimationClip* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

std::shared_ptr<const SkeletonData> SkeletonData::load(const std::filesystem::path& file) {
    // With the file's time, so an edited asset is read again and takes the old one's place.
    static std::map<std::string, std::pair<std::filesystem::file_time_type, std::shared_ptr<const SkeletonData>>> cache;
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(file, ec);
    // Without a readable time the cache is neither consulted here nor filled below.
    if (!ec)
        if (auto it = cache.find(file.string()); it != cache.end() && it->second.first == stamp)
            return it->second.second;
    AnimAssetReader reader(file);
    const AssetNode root = reader.root();
    root.object();
    auto data = std::make_shared<SkeletonData>();
    data->file = file.string();
    const AssetNode animations = root["animations"];
    for (const auto& [name, value] : animations.object().items()) {
        (void)value;
        data->animations.emplace(name, AnimationClip::parse(animations[name], name));
    }
    if (data->animations.empty()) animations.fail("a skeleton needs at least one animation");
    std::shared_ptr<const SkeletonData> out = data;
    // Reached only after a full parse, so an asset that throws is read again next time. Holders of
    // a replaced asset keep their own copy alive through the shared pointer.
    if (!ec) cache[file.string()] = {stamp, out};
    return out;
}

} // namespace bq
