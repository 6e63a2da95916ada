#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/anim/AnimationClip.hpp"

namespace bq {

/// A skeletal-style asset: named animations whose tracks move bones, the children they name by path.
///
/// `{"animations": {"idle": {"duration": 1.2, "tracks": [{"path": "body", "property": "scale.y",
///   "keys": [[0, 1], [0.6, 1.05], [1.2, 1]]}]}, "explode": {...}}}`
/// Whether an animation loops is chosen when it is set on a track, not here.
struct SkeletonData {
    std::string file;
    std::map<std::string, AnimationClip> animations;

    [[nodiscard]] const AnimationClip* findAnimation(const std::string& name) const;

    /// Loads (once per path) an asset; throws `AnimAssetError` naming the file and the place.
    [[nodiscard]] static std::shared_ptr<const SkeletonData> load(const std::filesystem::path& file);
};

} // namespace bq
