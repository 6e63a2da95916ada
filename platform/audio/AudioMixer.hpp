#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bq {

struct LoadContext;
class AudioMixer;

/// A reference to a group of the mixer by name, as scene files author it (`"GameplaySFX"`).
/// Empty means none: an authoring fault that the caller reports.
class AudioMixerGroup {
public:
    AudioMixerGroup() = default;
    explicit AudioMixerGroup(std::string name) : name_(std::move(name)) {}
    [[nodiscard]] explicit operator bool() const { return !name_.empty(); }
    [[nodiscard]] const std::string& name() const { return name_; }
    /// The mixer that owns the group: the running audio system's mixer, or an inert empty mixer
    /// when no audio system runs (its operations report failure and change nothing).
    [[nodiscard]] AudioMixer& audioMixer() const;
    bool operator==(const AudioMixerGroup&) const = default;

private:
    std::string name_;
};

/// A reference to a snapshot of the mixer by name (`"SFXEnbldMusicEnbld"`).
class AudioMixerSnapshot {
public:
    AudioMixerSnapshot() = default;
    explicit AudioMixerSnapshot(std::string name) : name_(std::move(name)) {}
    [[nodiscard]] explicit operator bool() const { return !name_.empty(); }
    [[nodiscard]] const std::string& name() const { return name_; }
    /// Moves the running mixer to this snapshot over `seconds` of real time (0: at once).
    void TransitionTo(float seconds) const;

private:
    std::string name_;
};

void fromJson(const nlohmann::json& j, AudioMixerGroup& out, LoadContext& ctx);
void fromJson(const nlohmann::json& j, AudioMixerSnapshot& out, LoadContext& ctx);

/// The one mixer every sound goes through: a tree of groups, each with a level (dB), a pitch
/// factor and a chain of named effects (extra level stages in dB, low-pass filters by cutoff in
/// Hz); exposed parameters that name one of those values; snapshots that set several at once.
///
/// Asset `assets/audio/mixer.json`:
/// `{"groups": [{"name": "Music", "parent": "Master", "volume": 0, "pitch": 1,
///    "effects": [{"name": "pause", "type": "lowpass", "cutoff": 22000}, {"name": "level", "type": "volume"}]}],
///   "exposed": {"MusicLowPass": "Music.pause", ...},
///   "snapshots": {"SFXEnbldMusicEnbld": {"Music.volume": 0, ...}, ...}, "start": "SFXEnbldMusicEnbld"}`
/// A value is addressed as "Group.volume", "Group.pitch" or "Group.effect". An exposed parameter
/// that has been set is no longer moved by snapshots (the value it was given stays).
class AudioMixer {
public:
    enum class Kind { Volume, Pitch, LowPass };
    struct Value {
        std::string key; // "Music.pause"
        int group = 0;
        Kind kind = Kind::Volume;
        float value = 0, from = 0, to = 0;
        bool overridden = false; // set through an exposed parameter
    };
    struct Group {
        std::string name;
        int parent = -1;
        std::vector<int> values; // indices into values(): volume, pitch, then effects in order
    };

    AudioMixer() = default;
    /// Throws `std::runtime_error` naming the file and the place.
    [[nodiscard]] static AudioMixer load(const std::filesystem::path& file);
    [[nodiscard]] static AudioMixer fromJson(const nlohmann::json& doc, const std::string& where);
    /// The running audio system's mixer (or the inert one).
    [[nodiscard]] static AudioMixer& current();

    /// Sets an exposed parameter (dB, Hz or a factor, as the value it names). False when unknown.
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value) const;
    /// Hands an exposed parameter back to the snapshots.
    bool ClearFloat(const std::string& name);
    /// Moves to a snapshot over `seconds` of real time; false when unknown.
    bool TransitionToSnapshot(const std::string& name, float seconds);
    [[nodiscard]] const std::string& currentSnapshot() const { return snapshot_; }
    [[nodiscard]] bool hasSnapshot(const std::string& name) const;
    /// Advances a snapshot transition.
    void update(float realSeconds);

    [[nodiscard]] int findGroup(const std::string& name) const;
    [[nodiscard]] bool hasGroup(const std::string& name) const { return findGroup(name) >= 0; }
    /// What a group does to a source that outputs to it, through all its parents.
    struct Effect {
        float gain = 1;   // linear
        float pitch = 1;  // factor
        float gainHF = 1; // the low-pass filters' gain at the 5 kHz reference, multiplied
    };
    [[nodiscard]] Effect effect(int group) const;
    [[nodiscard]] nlohmann::json report() const;
    [[nodiscard]] const std::vector<Group>& groups() const { return groups_; }

private:
    int valueIndex(const std::string& key) const;

    std::vector<Group> groups_;
    std::vector<Value> values_;
    std::vector<std::pair<std::string, int>> exposed_;
    std::vector<std::pair<std::string, std::vector<std::pair<int, float>>>> snapshots_;
    std::string snapshot_;
    float transitionTime_ = 0, transitionElapsed_ = 0;
};

} // namespace bq
