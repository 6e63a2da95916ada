#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bq {

struct LoadContext;

/// Mono samples of one sound, shared and never changed once made.
struct AudioClipData {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
};

/// A sound clip: a cheap, shareable handle on immutable samples (empty means none).
/// Clips are plain data, so they may outlive any audio device; the device uploads them on use.
class AudioClip {
public:
    AudioClip() = default;
    explicit AudioClip(std::shared_ptr<const AudioClipData> data) : data_(std::move(data)) {}
    [[nodiscard]] static AudioClip fromSamples(std::string name, std::vector<float> samples, int sampleRate = 44100);

    /// The clip of a recipe under `assets/audio/` by name without extension ("sfx/launch",
    /// "music/menu"): rendered once per run and kept on disk in the data directory, keyed by the
    /// hash of the recipe. A missing or bad recipe logs an error naming the file and gives none.
    [[nodiscard]] static AudioClip load(const std::string& name);
    /// Renders (or takes from the caches) a clip from a recipe given in place.
    [[nodiscard]] static AudioClip fromRecipe(const std::string& name, const nlohmann::json& recipe);

    [[nodiscard]] explicit operator bool() const { return data_ && !data_->samples.empty(); }
    bool operator==(const AudioClip& o) const { return data_ == o.data_; }
    [[nodiscard]] const std::string& name() const;
    [[nodiscard]] int frequency() const { return data_ ? data_->sampleRate : 0; }
    [[nodiscard]] std::size_t samples() const { return data_ ? data_->samples.size() : 0; }
    /// Seconds at pitch 1.
    [[nodiscard]] float length() const;
    [[nodiscard]] const std::shared_ptr<const AudioClipData>& data() const { return data_; }

    /// The 64-bit hash that names a recipe's cache file (recipe text and renderer version).
    [[nodiscard]] static std::uint64_t recipeHash(const nlohmann::json& recipe);
    /// Forgets the clips rendered in this process, so the next ones come from the disk cache (tests).
    static void forgetRendered();
    /// Where the samples of every clip rendered so far lie (address, bytes): they stay there,
    /// unchanged, until `forgetRendered`.
    [[nodiscard]] static std::vector<std::pair<const void*, std::size_t>> renderedSamples();

    /// Starts making every clip under `assets/audio/music` and `assets/audio/sfx` on worker threads,
    /// one a core, those that `firstNeeded` (a scene file) names first, in its order. A clip asked
    /// for meanwhile is waited for if it is being made, and made at once by the asking thread if
    /// it has not begun, so a start never queues behind the rest. Main thread; once a run.
    static void prepareAll(const std::filesystem::path& firstNeeded);
    /// Waits until the workers of `prepareAll` are done (before the engine goes, at exit).
    static void finishPreparing();

private:
    std::shared_ptr<const AudioClipData> data_;
};

/// An authored clip: a recipe name (`"sfx/launch"`), an inline recipe object, or null for none.
void fromJson(const nlohmann::json& j, AudioClip& out, LoadContext& ctx);

} // namespace bq
