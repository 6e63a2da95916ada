#include "platform/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/audio/Synth.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/JsonFields.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneFile.hpp"

namespace bq {
namespace {

// Renders are pure functions of the recipe, so one process-wide table serves every engine.
std::map<std::uint64_t, std::shared_ptr<const AudioClipData>>& rendered() {
    static std::map<std::uint64_t, std::shared_ptr<const AudioClipData>> table;
    return table;
}

constexpr char kMagic[8] = {'B', 'Q', 'P', 'C', 'M', '1', 0, 0};

std::filesystem::path cacheFile(std::uint64_t hash) {
    Engine* e = Engine::tryCurrent();
    if (!e || e->config().dataDir.empty()) return {};
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.pcm", static_cast<unsigned long long>(hash));
    return e->config().dataDir / "audio-cache" / name;
}

bool readCache(const std::filesystem::path& file, AudioClipData& clip) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char magic[8];
    std::uint32_t rate = 0, count = 0;
    in.read(magic, 8);
    in.read(reinterpret_cast<char*>(&rate), 4);
    in.read(reinterpret_cast<char*>(&count), 4);
    if (!in || std::memcmp(magic, kMagic, 8) != 0 || rate == 0 || count > 60u * 60u * 48000u) return false;
    // A damaged header must not size the buffer: the file holds exactly its samples after it.
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) != 16 + std::uintmax_t{count} * 2 || ec) return false;
    std::vector<std::int16_t> pcm(count);
    in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(count * 2));
    if (!in) return false;
    clip.sampleRate = static_cast<int>(rate);
    clip.samples.resize(count);
    for (std::uint32_t i = 0; i < count; ++i)
        clip.samples[i] = static_cast<float>(pcm[i]) / 32767.0f;
    return true;
}

void writeCache(const std::filesystem::path& file, const AudioClipData& clip) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        const std::uint32_t rate = static_cast<std::uint32_t>(clip.sampleRate);
        const std::uint32_t count = static_cast<std::uint32_t>(clip.samples.size());
        out.write(kMagic, 8);
        out.write(reinterpret_cast<const char*>(&rate), 4);
        out.write(reinterpret_cast<const char*>(&count), 4);
        std::vector<std::int16_t> pcm(count);
        for (std::uint32_t i = 0; i < count; ++i)
            pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(clip.samples[i], -1.0f, 1.0f) * 32767.0f));
        out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(count * 2));
        if (!out) {
            Log::warning("audio cache ", tmp.string(), ": could not be written");
            std::filesystem::remove(tmp, ec);
            return;
        }
    }
    std::filesystem::rename(tmp, file, ec); // whole or not at all: a torn file would decode as noise
    if (ec) std::filesystem::remove(tmp, ec);
}

} // namespace

AudioClip AudioClip::fromSamples(std::string name, std::vector<float> samples, int sampleRate) {
    auto d = std::make_shared<AudioClipData>();
    d->name = std::move(name);
    d->samples = std::move(samples);
    d->sampleRate = sampleRate;
    return AudioClip(std::move(d));
}

const std::string& AudioClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

float AudioClip::length() const {
    return data_ && data_->sampleRate > 0 ? static_cast<float>(data_->samples.size()) / data_->sampleRate : 0.0f;
}

std::uint64_t AudioClip::recipeHash(const nlohmann::json& recipe) {
    const std::string text = recipe.dump() + "#v" + std::to_string(Synth::kVersion);
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

void AudioClip::forgetRendered() { rendered().clear(); }

AudioClip AudioClip::fromRecipe(const std::string& name, const nlohmann::json& recipe) {
    const std::uint64_t hash = recipeHash(recipe);
    if (auto it = rendered().find(hash); it != rendered().end()) return AudioClip(it->second);
    auto d = std::make_shared<AudioClipData>();
    d->name = name;
    const std::filesystem::path file = cacheFile(hash);
    if (file.empty() || !readCache(file, *d)) {
        d->sampleRate = Synth::kSampleRate;
        d->samples = Synth::render(recipe); // throws RecipeError
        if (!file.empty()) writeCache(file, *d);
    }
    rendered()[hash] = d;
    return AudioClip(std::move(d));
}

AudioClip AudioClip::load(const std::string& name) {
    Engine* e = Engine::tryCurrent();
    const std::filesystem::path file =
        (e ? e->assetsDir() : std::filesystem::path(BONQUIL_SOURCE_ASSETS)) / "audio" / (name + ".json");
    try {
        return fromRecipe(name, SceneFile::readJson(file));
    } catch (const SceneFileError& ex) {
        Log::error("audio clip: ", ex.what()); // already names the file and the place
    } catch (const std::exception& ex) {
        Log::error("audio clip ", file.string(), ": ", ex.what());
    }
    return {};
}

void fromJson(const nlohmann::json& j, AudioClip& out, LoadContext&) {
    if (j.is_null()) {
        out = {};
    } else if (j.is_string()) {
        out = AudioClip::load(j.get<std::string>());
        if (!out) throw MissingAsset("no clip \"" + j.get<std::string>() + "\" (see the error above); it stays silent");
    } else if (j.is_object()) {
        try {
            out = AudioClip::fromRecipe("inline", j);
        } catch (const RecipeError& e) {
            throw MissingAsset(std::string("clip recipe: ") + e.what() + "; it stays silent");
        }
    } else {
        throw FieldError("expected a clip name or a recipe, got " + j.dump());
    }
}

} // namespace bq
