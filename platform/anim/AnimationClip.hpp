#pragma once
#include <string>
#include <vector>

#include "platform/core/Registry.hpp"

namespace bq {

class AssetNode;

/// What a track drives on the object its path leads to.
enum class AnimProperty { PositionX, PositionY, Rotation, ScaleX, ScaleY, Alpha, Active };

struct Keyframe {
    float time = 0; // seconds from the clip's start
    float value = 0;
    bool stepped = false; // holds this value until the next key instead of blending towards it
};

/// One animated value: a path below the animated object ("" for the object itself, "wing/left").
struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::PositionX;
    std::vector<Keyframe> keys; // ascending times, at least one

    [[nodiscard]] float sample(float time) const;
};

/// A method called by name on the animated object's components when the clip passes `time`.
struct AnimEvent {
    float time = 0;
    std::string function;
    MethodArg arg;
};

/// Keyframed tracks with a duration, played once or looped.
struct AnimationClip {
    std::string name;
    float duration = 0; // seconds
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events; // ascending times

    /// Where a play time falls in the clip: wrapped when looping, held at the end otherwise.
    [[nodiscard]] float localTime(float playTime) const;

    /// Reads `{"duration": s, "loop": b, "tracks": [...], "events": [...]}`; fails at the bad place.
    static AnimationClip parse(const AssetNode& node, const std::string& name);
};

} // namespace bq
