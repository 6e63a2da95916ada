#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace bq {

/// The persistent key-value store of ints, floats and strings: one JSON file in the data
/// directory, written atomically (temporary file, flush, rename) at the end of any frame
/// that changed it. A key holds one type; reading it as another gives the default.
class Prefs {
public:
    enum class Type { Int, Float, String };

    /// Loads the file. A damaged one (not JSON, not an object, a value of a wrong type) is
    /// renamed aside as a backup, the error is logged with the file and the place, and the
    /// store starts empty. Returns false in that case.
    bool open(const std::filesystem::path& file);
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

    [[nodiscard]] int getInt(const std::string& key, int fallback = 0) const;
    [[nodiscard]] float getFloat(const std::string& key, float fallback = 0.0f) const;
    [[nodiscard]] std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    [[nodiscard]] bool hasKey(const std::string& key) const { return values_.contains(key); }
    void deleteKey(const std::string& key);
    void deleteAll();

    /// Writes now when anything changed since the last save. False when the write failed
    /// (logged; the old file stays whole and the values stay dirty for the next try).
    bool saveIfDirty();
    bool save();
    [[nodiscard]] bool dirty() const { return dirty_; }
    [[nodiscard]] const nlohmann::json& values() const { return values_; }

    /// The game declares the type of each key it knows so that a file with a wrong type is
    /// caught on load; `prefix` keys cover families such as one key per level.
    static void declare(const std::string& key, Type type, bool prefix = false);
    [[nodiscard]] static std::optional<Type> declaredType(const std::string& key);

    /// Tests interrupt a save between the temporary file and the rename with this.
    std::function<bool()> beforeRename;

private:
    void set(const std::string& key, nlohmann::json value);

    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool dirty_ = false;
    int retryCountdown_ = 0;
};

} // namespace bq
