/*
 * Builds the mixer from a JSON document, moves its values between snapshots over real time, and
 * folds a group's chain of values into one gain, pitch and high-frequency gain. All settings lie
 * in one flat list; groups, exposed parameters and snapshots refer to it by index. Loading
 * therefore reads groups first, then exposed names and snapshots, and applies the start snapshot
 * last. Group and snapshot references in scene files are checked against the running mixer as they
 * are read.
 */
#include "platform/audio/AudioMixer.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/audio/AudioLowPassFilter.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/JsonFields.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneFile.hpp"

namespace bq {
namespace {

using json = nlohmann::json;

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Decibels to a linear factor: 0 gives 1 and -20 gives 0.1. From -80 down the result is exactly 0,
// not a tiny remainder.
float dbGain(float db) { return db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f); }

} // namespace

AudioMixer& AudioMixerGroup::audioMixer() const { return AudioMixer::current(); }

void AudioMixerSnapshot::TransitionTo(float seconds) const {
    if (!AudioMixer::current().TransitionToSnapshot(name_, seconds))
        Log::warning("AudioMixerSnapshot: the mixer has no snapshot \"", name_, "\"");
}

void fromJson(const json& j, AudioMixerGroup& out, LoadContext&) {
    if (j.is_null())
        out = {};
    else if (j.is_string())
        out = AudioMixerGroup(j.get<std::string>());
    else
        throw FieldError("expected a mixer group name, got " + j.dump());
    // A misspelt group would quietly play through the master group; say so where it is authored.
    if (AudioSystem* audio = AudioSystem::current();
        out && audio && !audio->mixerIsFallback() && !audio->mixer().hasGroup(out.name()))
        throw FieldError("the mixer has no group \"" + out.name() + "\"");
}

void fromJson(const json& j, AudioMixerSnapshot& out, LoadContext&) {
    if (j.is_null())
        out = {};
    else if (j.is_string())
        out = AudioMixerSnapshot(j.get<std::string>());
    else
        throw FieldError("expected a mixer snapshot name, got " + j.dump());
    // Without a running audio system there is no mixer to check against, so the name is accepted
    // as it stands.
    if (out && AudioSystem::current() && !AudioSystem::current()->mixer().hasSnapshot(out.name()))
        throw FieldError("the mixer has no snapshot \"" + out.name() + "\"");
}

AudioMixer& AudioMixer::current() {
    if (Engine* e = Engine::tryCurrent())
        if (AudioSystem* s = e->system<AudioSystem>()) return s->mixer();
    static AudioMixer inert; // no audio system: nothing to mix, nothing to change
    return inert;
}

AudioMixer AudioMixer::load(const std::filesystem::path& file) {
    json doc;
    try {
        doc = SceneFile::readJson(file);
    } catch (const SceneFileError& e) {
        // Rethrown as the type that fail throws, so a caller need not know about SceneFileError.
        throw std::runtime_error(e.what());
    }
    return fromJson(doc, file.string());
}

AudioMixer AudioMixer::fromJson(const json& doc, const std::string& where) {
    AudioMixer m;
    if (!doc.is_object()) fail(where, "a mixer is a JSON object");
    if (!doc.contains("groups") || !doc["groups"].is_array() || doc["groups"].empty())
        fail(where, "\"groups\" must be a non-empty array");
    const json& groups = doc["groups"];
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const json& g = groups[i];
        const std::string at = where + ": groups[" + std::to_string(i) + "]";
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) fail(at, "a group needs a \"name\"");
        Group group;
        group.name = g["name"].get<std::string>();
        // Value keys are built from group names, so a repeated name would give two values the same
        // key, and valueIndex would find only the first.
        if (m.findGroup(group.name) >= 0) fail(at, "a second group named \"" + group.name + "\"");
        if (g.contains("parent")) {
            // Finds only groups already read, since this one is stored at the end of the loop. A
            // parent thus has a lower index than its child, which rules out cycles and guarantees
            // that the upward walk in effect ends.
            group.parent = m.findGroup(g.value("parent", ""));
            if (group.parent < 0) fail(at + ".parent", "no earlier group \"" + g.value("parent", "") + "\"");
        }
        // The index this group will have once it is pushed below; nothing else may be added to
        // groups_ before that.
        const int gi = static_cast<int>(m.groups_.size());
        // Appends a value to the flat list and notes its index in the group. Its current, from and
        // to values start equal, so the mixer is at rest until a snapshot or SetFloat changes it.
        auto add = [&](const std::string& key, Kind kind, float v) {
            group.values.push_back(static_cast<int>(m.values_.size()));
            m.values_.push_back({group.name + "." + key, gi, kind, v, v, v, false});
        };
        add("volume", Kind::Volume, g.value("volume", 0.0f));
        add("pitch", Kind::Pitch, g.value("pitch", 1.0f));
        const json effects = g.value("effects", json::array());
        for (const json& e : effects) {
            const std::string type = e.value("type", "");
            const std::string name = e.value("name", "");
            // The two reserved names would clash with the keys of the group's own level and pitch.
            if (name.empty() || name == "volume" || name == "pitch")
                fail(at + ".effects", "an effect needs its own name");
            if (type == "lowpass")
                add(name, Kind::LowPass, e.value("cutoff", 22000.0f));
            else if (type == "volume")
                add(name, Kind::Volume, e.value("volume", 0.0f));
            else
                fail(at + ".effects." + name, "unknown effect type \"" + type + "\" (lowpass or volume)");
        }
        m.groups_.push_back(std::move(group));
    }
    const json exposed = doc.value("exposed", json::object());
    for (const auto& [name, key] : exposed.items()) {
        // Resolved to an index once, so SetFloat and GetFloat need no key lookup. The index stays
        // valid because values_ is neither reordered nor shortened.
        const int v = key.is_string() ? m.valueIndex(key.get<std::string>()) : -1;
        if (v < 0) fail(where + ": exposed." + name, "names no group value: " + key.dump());
        m.exposed_.emplace_back(name, v);
    }
    const json snapshots = doc.value("snapshots", json::object());
    for (const auto& [name, values] : snapshots.items()) {
        std::vector<std::pair<int, float>> set;
        if (!values.is_object()) fail(where + ": snapshots." + name, "a snapshot is an object of values");
        for (const auto& [key, value] : values.items()) {
            const int v = m.valueIndex(key);
            if (v < 0 || !value.is_number())
                fail(where + ": snapshots." + name + "." + key, "no such value, or not a number");
            set.emplace_back(v, value.get<float>());
        }
        m.snapshots_.emplace_back(name, std::move(set));
    }
    if (doc.contains("start")) {
        // A time of 0 puts the start values in place before the mixer is returned.
        if (!m.TransitionToSnapshot(doc.value("start", ""), 0)) fail(where + ": start", "no such snapshot");
    }
    return m;
}

int AudioMixer::findGroup(const std::string& name) const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool AudioMixer::hasSnapshot(const std::string& name) const {
    for (const auto& [n, set] : snapshots_)
        if (n == name) return true;
    return false;
}

int AudioMixer::valueIndex(const std::string& key) const {
    for (std::size_t i = 0; i < values_.size(); ++i)
        if (values_[i].key == key) return static_cast<int>(i);
    return -1;
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
    for (const auto& [n, v] : exposed_)
        if (n == name) {
            // NaN would spread through the gain and pitch products in effect, so it is refused
            // with the same result as an unknown name.
            if (std::isnan(value)) return false;
            // The target is set as well, so that after ClearFloat a finished transition leaves the
            // value here and does not pull it to an older target.
            values_[v].value = values_[v].to = value;
            values_[v].overridden = true;
            return true;
        }
    return false;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    for (const auto& [n, v] : exposed_)
        if (n == name) {
            value = values_[v].value;
            return true;
        }
    return false;
}

bool AudioMixer::ClearFloat(const std::string& name) {
    for (const auto& [n, v] : exposed_)
        if (n == name) {
            // Nothing is recalled from the current snapshot; the value takes a snapshot's target
            // again only at a later transition that names it.
            values_[v].overridden = false;
            return true;
        }
    return false;
}

bool AudioMixer::TransitionToSnapshot(const std::string& name, float seconds) {
    for (const auto& [n, set] : snapshots_) {
        if (n != name) continue;
        snapshot_ = n;
        // Each value starts from where it is now, even in the middle of an earlier transition, so
        // a new fade begins without a jump. Values the snapshot does not name keep equal ends and
        // hold still.
        for (Value& v : values_)
            v.from = v.to = v.value;
        for (const auto& [index, target] : set)
            if (!values_[index].overridden) values_[index].to = target;
        transitionTime_ = std::max(seconds, 0.0f);
        transitionElapsed_ = 0;
        // Makes a transition of zero length take effect at once; a longer one stays at its
        // starting values until time passes.
        update(0);
        return true;
    }
    return false;
}

void AudioMixer::update(float realSeconds) {
    transitionElapsed_ += realSeconds;
    // Progress from 0 to 1; a zero length counts as finished, which also avoids dividing by zero.
    // Levels fade evenly in decibels, not in amplitude: 1 s into a 2 s move from 0 to -20 dB, the
    // level is -10 dB.
    const float s = transitionTime_ > 0 ? std::min(transitionElapsed_ / transitionTime_, 1.0f) : 1.0f;
    for (Value& v : values_)
        if (!v.overridden) v.value = v.from + (v.to - v.from) * s;
}

// Multiplies the group's values with those of every ancestor: a group at -20 dB under a parent at
// -20 dB gives 0.1 * 0.1 = 0.01. An index out of range, such as the -1 from findGroup, skips the
// loop and returns the neutral effect.
AudioMixer::Effect AudioMixer::effect(int group) const {
    Effect e;
    for (int g = group; g >= 0 && g < static_cast<int>(groups_.size()); g = groups_[g].parent)
        for (int vi : groups_[g].values) {
            const Value& v = values_[vi];
            switch (v.kind) {
            case Kind::Volume:
                e.gain *= dbGain(v.value);
                break;
            case Kind::Pitch:
                e.pitch *= v.value;
                break;
            case Kind::LowPass:
                e.gainHF *= AudioLowPassFilter::gainHFForCutoff(v.value);
                break;
            }
        }
    return e;
}

json AudioMixer::report() const {
    json r = {{"snapshot", snapshot_}, {"exposed", json::object()}};
    for (const auto& [n, v] : exposed_)
        r["exposed"][n] = values_[v].value;
    return r;
}

} // namespace bq
