/*
 * Turns an asset node into an `AnimationClip` and answers the timing questions of playback.
 * `parse` reads the duration first, because key and event times are checked against it, then the
 * tracks and the events. `localTime` maps a running play time into the clip, and `sample` gives a
 * track's value at such a time. Sampling relies on the key order that `parse` enforces.
 */
#include "platform/anim/AnimationClip.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimAssetReader.hpp"

namespace bq {

namespace {

struct PropertyName {
    const char* name;
    AnimProperty property;
};
constexpr PropertyName kProperties[] = {
    {"position.x", AnimProperty::PositionX}, {"position.y", AnimProperty::PositionY},
    {"rotation", AnimProperty::Rotation},    {"scale.x", AnimProperty::ScaleX},
    {"scale.y", AnimProperty::ScaleY},       {"alpha", AnimProperty::Alpha},
    {"active", AnimProperty::Active},
};

// Names must match the table exactly, case included. `fail` does not return, so the function needs
// no value after it.
AnimProperty parseProperty(const AssetNode& node) {
    const std::string s = node.string();
    for (const auto& p : kProperties)
        if (s == p.name) return p.property;
    node.fail("unknown property \"" + s + "\" (position.x, position.y, rotation, scale.x, scale.y, alpha or active)");
}

bool parseStepped(const AssetNode& node) {
    const std::string s = node.string();
    if (s == "linear") return false;
    if (s == "step") return true;
    node.fail("interpolation must be \"linear\" or \"step\", got \"" + s + "\"");
}

// Accepts the short form [0.5, true], read as value 1 at 0.5 s, and an object with "t" and "v".
// The object form alone can override the track's interpolation for its key.
Keyframe parseKey(const AssetNode& node, bool steppedByDefault) {
    Keyframe k;
    k.stepped = steppedByDefault;
    if (node.json().is_array()) {
        if (node.size() != 2) node.fail("a key is [time, value]");
        k.time = node[0].number();
        const AssetNode v = node[1];
        k.value = v.json().is_boolean() ? (v.boolean() ? 1.0f : 0.0f) : v.number();
    } else {
        k.time = node["t"].number();
        const AssetNode v = node["v"];
        k.value = v.json().is_boolean() ? (v.boolean() ? 1.0f : 0.0f) : v.number();
        if (node.has("interpolation")) k.stepped = parseStepped(node["interpolation"]);
    }
    return k;
}

MethodArg parseArg(const AssetNode& node) {
    const auto& j = node.json();
    if (j.is_boolean()) return j.get<bool>();
    // Integers must be tested before numbers in general, which include them: 3 becomes an int, 3.0
    // a float.
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    node.fail("an event argument is true/false, a number or a string");
}

} // namespace

// No keys give 0, and times outside the keys hold the first or last value. Between keys (0, 10)
// and (2, 20), time 0.5 gives 10 + 10 * 0.25 = 12.5; a stepped first key would give 10.
float AnimTrack::sample(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than `time`. The two returns above guarantee that it exists and
    // has a predecessor. When inner keys share a time, the last of them applies from that moment,
    // which makes a jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (a.stepped || b.time <= a.time) return a.value;
    const float f = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * f;
}

// With a duration of 2, a looping clip maps 5 to 1 and -0.5 to 1.5, while one that does not loop
// holds 5 at 2. A looping clip at exactly 2 is back at 0, so its end is never returned.
float AnimationClip::localTime(float playTime) const {
    if (duration <= 0) return 0;
    if (!loop) return std::clamp(playTime, 0.0f, duration);
    const float t = std::fmod(playTime, duration);
    return t < 0 ? t + duration : t;
}

// Any violation ends in `fail`, which does not return, so a caller never receives a half-filled
// clip.
AnimationClip AnimationClip::parse(const AssetNode& node, const std::string& name) {
    node.object();
    AnimationClip clip;
    clip.name = name;
    clip.duration = node["duration"].number();
    if (clip.duration <= 0) node["duration"].fail("a clip's duration must be above 0 seconds");
    clip.loop = node.boolean("loop", false);

    if (node.has("tracks")) {
        const AssetNode tracks = node["tracks"];
        tracks.array();
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const AssetNode t = tracks[i];
            AnimTrack track;
            track.path = t.string("path", "");
            track.property = parseProperty(t["property"]);
            // The active flag has no in-between: its keys always hold.
            const bool stepped =
                track.property == AnimProperty::Active || (t.has("interpolation") && parseStepped(t["interpolation"]));
            const AssetNode keys = t["keys"];
            keys.array();
            if (keys.size() == 0) keys.fail("a track needs at least one key");
            for (std::size_t k = 0; k < keys.size(); ++k) {
                Keyframe key = parseKey(keys[k], stepped);
                // Repeated for each key because a key in object form may have asked for linear.
                if (track.property == AnimProperty::Active) key.stepped = true;
                // The small tolerance accepts an end time that rounding has pushed just past the
                // duration, such as 1.00005 in a clip of 1 s.
                if (key.time < 0 || key.time > clip.duration + 1e-4f)
                    keys[k].fail("key time " + std::to_string(key.time) + " lies outside the clip (0 .. " +
                                 std::to_string(clip.duration) + " s)");
                // Equal times are allowed and express a jump; going backwards would break the
                // binary search in `sample`.
                if (!track.keys.empty() && key.time < track.keys.back().time)
                    keys[k].fail("key times must not go backwards");
                track.keys.push_back(key);
            }
            clip.tracks.push_back(std::move(track));
        }
    }

    if (node.has("events")) {
        const AssetNode events = node["events"];
        events.array();
        for (std::size_t i = 0; i < events.size(); ++i) {
            const AssetNode e = events[i];
            AnimEvent ev;
            ev.time = e["time"].number();
            if (ev.time < 0 || ev.time > clip.duration + 1e-4f) e["time"].fail("an event's time lies outside the clip");
            ev.function = e["function"].string();
            if (ev.function.empty()) e["function"].fail("an event needs the name of a method");
            if (e.has("arg")) ev.arg = parseArg(e["arg"]);
            clip.events.push_back(std::move(ev));
        }
        // Unlike keys, events may be listed in any order. The stable sort keeps those with the
        // same time in the order of the asset.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    return clip;
}

} // namespace bq
