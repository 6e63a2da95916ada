#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include <nlohmann/json.hpp>

namespace bq {

/// The persistent key-value store of ints, floats and strings: one JSON file in the data
/// directory, written atomically (temporary file, flush, rename, then the directory flushed) at
/// the end of any frame that changed it. The writing happens on a thread of its own, so a slow
/// disk never holds a frame; a save asked for while one is being written is folded into the next.
/// A key holds one type; reading it as another gives the default.
class Prefs {
public:
    enum class Type { Int, Float, String };
    /// A real save holds a few hundred keys in a few kilobytes; a file past either is damaged.
    static constexpr int kMaxKeys = 10000;
    static constexpr std::int64_t kMaxBytes = std::int64_t{1} << 20;

    Prefs() = default;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    /// Waits for the write in flight.
    ~Prefs();

    /// Loads the file; a symbolic link is followed and stays a link. A damaged one (read, but not
    /// JSON, not an object, past kMaxBytes or kMaxKeys) is renamed aside as a backup, the error is
    /// logged with the file and the place, and the store starts empty. A key of the wrong type is
    /// dropped with a warning and the rest kept; the file as it was is copied aside first. One that cannot be read
    /// (no permission, not a regular file) is left untouched: the error is logged and nothing is
    /// saved this run. Returns false in each of these cases. An int past an int's range is clamped, with a warning.
    bool open(const std::filesystem::path& file);
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

    // Reads take a view: a key read every frame makes no string of its own.
    [[nodiscard]] int getInt(std::string_view key, int fallback = 0) const;
    [[nodiscard]] float getFloat(std::string_view key, float fallback = 0.0f) const;
    [[nodiscard]] std::string getString(std::string_view key, const std::string& fallback = "") const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    [[nodiscard]] bool hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
    void deleteKey(const std::string& key);
    void deleteAll();

    /// Hands the values to the writing thread when anything changed since the last save, and
    /// reports a failed earlier write (logged; the old file stays whole and the values stay dirty
    /// for a later try). False when a write failed.
    bool saveIfDirty();
    /// Writes now and waits for it, after any write in flight. False when the write failed (logged).
    bool save();
    /// Waits until every write handed over is on disk.
    void flush();
    /// Until `endScratch`, changes stay in memory and no save reaches the file, so that a run the
    /// player did not play (a demonstration) leaves the save as it was; `endScratch` puts back the
    /// values as they were at `beginScratch`.
    void beginScratch();
    void endScratch();
    [[nodiscard]] bool inScratch() const { return scratch_.has_value(); }
    /// The values the save holds: those of `beginScratch` while in scratch.
    [[nodiscard]] const nlohmann::json& savedValues() const { return scratch_ ? scratch_->values : values_; }
    /// Whether the store writes to a file at all (not for an unreadable one, or in memory).
    [[nodiscard]] bool saving() const { return !target_.empty(); }
    [[nodiscard]] bool dirty() const { return dirty_; }
    [[nodiscard]] const nlohmann::json& values() const { return values_; }

    /// The game declares the type of each key it knows so that a file with a wrong type is
    /// caught on load; `prefix` keys cover families such as one key per level.
    static void declare(const std::string& key, Type type, bool prefix = false);
    [[nodiscard]] static std::optional<Type> declaredType(const std::string& key);
    /// An int key that only rises, such as the progress: instances of the game saving to one
    /// file at once keep the highest, though one instance may still lower or delete it itself.
    static void declareRising(const std::string& key);
    [[nodiscard]] static bool rising(const std::string& key);

    /// Tests interrupt a save between the temporary file and the rename with this (it runs on
    /// the writing thread).
    std::function<bool()> beforeRename;

private:
    void set(const std::string& key, nlohmann::json value);
    void handOver();
    /// The failure of a finished write, if any; logged once on the main thread.
    bool takeResult();
    void writerLoop();
    void setAside(const std::string& problem);
    [[nodiscard]] std::string write(nlohmann::json& values, const std::set<std::string>& lowered);

    struct Scratch {
        nlohmann::json values;
        bool dirty = false;
        std::set<std::string> lowered;
    };
    std::optional<Scratch> scratch_;
    std::filesystem::path file_;
    std::filesystem::path target_; // where the bytes go: the file, or what its link points at
    nlohmann::json values_ = nlohmann::json::object();
    bool dirty_ = false;
    int retryCountdown_ = 0;

    // Shared with the writing thread, under `mutex_`.
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::set<std::string> lowered_;         // rising keys lowered here since the last hand-over
    std::optional<nlohmann::json> pending_; // the newest values not yet written
    std::set<std::string> pendingLowered_;
    bool writing_ = false, stopping_ = false;
    std::optional<std::string> failure_; // why the last write failed
    std::thread writer_;
};

} // namespace bq
