#include "platform/audio/AudioClip.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "platform/audio/Synth.hpp"
#include "platform/core/AtomicFile.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/JsonFields.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneFile.hpp"

namespace bq {
namespace {

// Renders are pure functions of the recipe, so one process-wide table serves every engine.
// Workers of prepareAll fill it too: every access holds g_lock.
std::mutex g_lock;
std::condition_variable g_made; // a job ended
std::map<std::uint64_t, std::shared_ptr<const AudioClipData>>& rendered() {
    static std::map<std::uint64_t, std::shared_ptr<const AudioClipData>> table;
    return table;
}

/// A clip that prepareAll queued: read from the disk cache or synthesised by whoever takes it.
struct Job {
    std::string name;
    nlohmann::json recipe;
    std::filesystem::path file; // its disk cache, or empty
    // Queued waits for a taker, Taken belongs to the one thread making it, and Failed leaves it to
    // the next thread that asks.
    enum class State { Queued, Taken, Failed } state = State::Queued;
};
std::map<std::uint64_t, Job>& jobs() {
    static std::map<std::uint64_t, Job> table;
    return table;
}
// Holds the hashes in order of need, which the job map, sorted by hash, cannot express. A hash
// stays here after its job is erased, so a worker has to look each one up again.
std::vector<std::uint64_t>& jobOrder() {
    static std::vector<std::uint64_t> order;
    return order;
}
struct Workers {
    std::vector<std::thread> threads;
    // Destroying a std::thread that is still joinable ends the program, so the threads are joined
    // first.
    ~Workers() { join(); }
    void join() {
        for (std::thread& t : threads)
            if (t.joinable()) t.join();
        threads.clear();
    }
};
Workers& workers() {
    static Workers w;
    return w;
}

constexpr char kMagic[8] = {'B', 'Q', 'P', 'C', 'M', '1', 0, 0};

// Names the file by the hash in 16 hex digits: 255 gives 00000000000000ff.pcm. Without an engine
// or a data directory the path is empty, which make takes as no disk cache.
std::filesystem::path cacheFile(std::uint64_t hash) {
    Engine* e = Engine::tryCurrent();
    if (!e || e->config().dataDir.empty()) return {};
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.pcm", static_cast<unsigned long long>(hash));
    return e->config().dataDir / "audio-cache" / name;
}

// Fills `clip` only after every check and read has passed, so after false the caller can
// synthesise into the same object.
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
    // The header takes 8 + 4 + 4 bytes and each sample two, so a count of 1000 needs a file of
    // exactly 2016 bytes.
    if (std::filesystem::file_size(file, ec) != 16 + std::uintmax_t{count} * 2 || ec) return false;
    std::vector<std::int16_t> pcm(count);
    in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(count * 2));
    if (!in) return false;
    clip.sampleRate = static_cast<int>(rate);
    clip.samples.resize(count);
    // Undoes the scaling of writeCache up to rounding: 0.5 is stored as 16384 and comes back as
    // about 0.500015.
    for (std::uint32_t i = 0; i < count; ++i)
        clip.samples[i] = static_cast<float>(pcm[i]) / 32767.0f;
    return true;
}

/// False when the file could not be written (the caller says so, if it may log).
bool writeCache(const std::filesystem::path& file, const AudioClipData& clip) {
    // The cache can be made again; the last space of a full disk is kept for the saves.
    constexpr std::uint64_t kLeaveFree = 64ull << 20;
    static std::atomic<bool> yielding{false};
    if (AtomicFile::freeBytes(file.parent_path()) < kLeaveFree) {
        if (!yielding.exchange(true))
            Log::warning("audio cache ", file.parent_path().string(), ": less than ", kLeaveFree >> 20,
                         " MB free on its disk; sounds are not cached while it stays so, to leave room for the saves");
        return true;
    }
    yielding = false;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Another instance of the game may be caching the same sound right now.
    static std::atomic<unsigned> counter{0};
    std::string suffix = ".tmp.";
    suffix += std::to_string(::getpid());
    suffix += '.';
    suffix += std::to_string(counter++);
    std::filesystem::path tmp = file;
    tmp += suffix;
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
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::filesystem::rename(tmp, file, ec); // whole or not at all: a torn file would decode as noise
    if (ec) std::filesystem::remove(tmp, ec);
    return true;
}

/// The samples of a recipe: from its disk cache when it has a good one, else synthesised and
/// cached. Throws RecipeError. Any thread: it touches nothing shared.
std::shared_ptr<AudioClipData> make(const std::string& name, const nlohmann::json& recipe,
                                    const std::filesystem::path& file, bool& cacheFailed) {
    auto d = std::make_shared<AudioClipData>();
    d->name = name;
    if (file.empty() || !readCache(file, *d)) {
        d->sampleRate = Synth::kSampleRate;
        d->samples = Synth::render(recipe);
        // The clip is good even when writing fails; the flag leaves it to the caller whether to
        // log that.
        if (!file.empty()) cacheFailed = !writeCache(file, *d);
    }
    return d;
}

/// A worker of prepareAll: takes queued jobs in order until none is left.
void work() {
    std::unique_lock<std::mutex> lock(g_lock);
    // The walk goes on across the unlock below, which works because the list is complete before a
    // worker gets the lock and is cleared only after the workers are joined.
    for (const std::uint64_t hash : jobOrder()) {
        auto it = jobs().find(hash);
        if (it == jobs().end() || it->second.state != Job::State::Queued) continue;
        Job& job = it->second;
        job.state = Job::State::Taken;
        // Copied under the lock, so that make reads its own data while other threads use the job
        // table.
        const std::string name = job.name;
        const nlohmann::json recipe = job.recipe;
        const std::filesystem::path file = job.file;
        lock.unlock();
        std::shared_ptr<AudioClipData> d;
        bool cacheFailed = false;
        try {
            d = make(name, recipe, file, cacheFailed);
        } catch (const std::exception&) {
            // The thread that asks for it makes it again and reports the error where it can log.
        }
        lock.lock();
        // The clip is published and its job erased under one hold of the lock, so a waiting thread
        // never finds both missing and makes the clip a second time.
        if (d) {
            rendered()[hash] = std::move(d);
            jobs().erase(hash);
        } else {
            jobs()[hash].state = Job::State::Failed;
        }
        // One condition serves all jobs, so every waiter wakes and checks its own hash again.
        g_made.notify_all();
    }
}

} // namespace

AudioClip AudioClip::fromSamples(std::string name, std::vector<float> samples, int sampleRate) {
    auto d = std::make_shared<AudioClipData>();
    d->name = std::move(name);
    d->samples = std::move(samples);
    d->sampleRate = sampleRate;
    return AudioClip(std::move(d));
}

// An empty clip returns a static string, so the reference stays valid after the call.
const std::string& AudioClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

// Sample count over rate: 22050 samples at 44100 last 0.5 s. An empty clip or a rate of zero gives
// 0 instead of a division by zero.
float AudioClip::length() const {
    return data_ && data_->sampleRate > 0 ? static_cast<float>(data_->samples.size()) / data_->sampleRate : 0.0f;
}

std::uint64_t AudioClip::recipeHash(const nlohmann::json& recipe) {
    // dump writes object keys sorted and without extra spaces, so the layout of the source file
    // does not change the hash. The renderer version does: raising it gives every recipe a new
    // cache file name.
    const std::string text = recipe.dump() + "#v" + std::to_string(Synth::kVersion);
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Drops only the table's references; clips already handed out keep their samples.
void AudioClip::forgetRendered() {
    const std::lock_guard<std::mutex> lock(g_lock);
    rendered().clear();
}

std::vector<std::pair<const void*, std::size_t>> AudioClip::renderedSamples() {
    const std::lock_guard<std::mutex> lock(g_lock);
    std::vector<std::pair<const void*, std::size_t>> out;
    for (const auto& [hash, d] : rendered())
        if (!d->samples.empty()) out.emplace_back(d->samples.data(), d->samples.size() * sizeof(float));
    return out;
}

AudioClip AudioClip::fromRecipe(const std::string& name, const nlohmann::json& recipe) {
    const std::uint64_t hash = recipeHash(recipe);
    {
        std::unique_lock<std::mutex> lock(g_lock);
        for (;;) {
            if (auto it = rendered().find(hash); it != rendered().end()) return AudioClip(it->second);
            auto job = jobs().find(hash);
            if (job == jobs().end() || job->second.state == Job::State::Failed) break;
            if (job->second.state == Job::State::Queued) {
                job->second.state = Job::State::Taken; // not begun: made here, now
                break;
            }
            g_made.wait(lock); // a worker is making it
        }
    }
    bool cacheFailed = false;
    const std::filesystem::path file = cacheFile(hash);
    std::shared_ptr<AudioClipData> d;
    try {
        d = make(name, recipe, file, cacheFailed);
    } catch (...) {
        const std::lock_guard<std::mutex> lock(g_lock);
        jobs().erase(hash);
        throw;
    }
    if (cacheFailed) Log::warning("audio cache ", file.string(), ": could not be written");
    const std::lock_guard<std::mutex> lock(g_lock);
    rendered()[hash] = d;
    jobs().erase(hash);
    return AudioClip(std::move(d));
}

void AudioClip::prepareAll(const std::filesystem::path& firstNeeded) {
    if (!workers().threads.empty()) return; // once: the workers walk the list as it stands
    Engine* e = Engine::tryCurrent();
    const std::filesystem::path audio = (e ? e->assetsDir() : std::filesystem::path(BONQUIL_SOURCE_ASSETS)) / "audio";
    std::vector<std::string> names;
    std::error_code ec;
    for (const char* folder : {"music", "sfx"})
        for (const auto& f : std::filesystem::directory_iterator(audio / folder, ec))
            if (f.path().extension() == ".json") names.push_back(std::string(folder) + "/" + f.path().stem().string());
    std::sort(names.begin(), names.end());
    // What the first scene names comes first, in the order it names them.
    std::string scene;
    if (std::ifstream in(firstNeeded); in) scene.assign(std::istreambuf_iterator<char>(in), {});
    auto firstMention = [&scene](const std::string& n) {
        const std::size_t at = scene.find("\"" + n + "\"");
        return at == std::string::npos ? scene.size() : at;
    };
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return firstMention(a) < firstMention(b); });

    const std::lock_guard<std::mutex> lock(g_lock);
    for (const std::string& n : names) {
        nlohmann::json recipe;
        try {
            recipe = SceneFile::readJson(audio / (n + ".json"));
        } catch (const std::exception&) {
            continue; // its own load reports it
        }
        const std::uint64_t hash = recipeHash(recipe);
        if (rendered().count(hash) || jobs().count(hash)) continue;
        jobs()[hash] = Job{n, std::move(recipe), cacheFile(hash)};
        jobOrder().push_back(hash);
    }
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The browser build's threads come from a pool started with the page, which sets this cap.
#ifdef BONQUIL_SYNTH_THREADS
    cores = std::min(cores, static_cast<unsigned>(BONQUIL_SYNTH_THREADS));
#endif
    for (unsigned i = 0; i < cores; ++i)
        workers().threads.emplace_back(work);
}

void AudioClip::finishPreparing() {
    // Joined before g_lock is taken: workers need that lock to finish, so holding it here would
    // deadlock.
    workers().join();
    const std::lock_guard<std::mutex> lock(g_lock);
    jobOrder().clear();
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
        // A clip without samples counts as missing too, because its bool test looks at the samples
        // and not just at the pointer.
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
