#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace bq {

/// An animation asset that cannot be used; the message names the file, line:column and the place.
class AnimAssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AnimAssetReader;

/// One value of an asset file, with where it sits, so that a loader can say exactly what is wrong.
class AssetNode {
public:
    AssetNode(const AnimAssetReader& reader, const nlohmann::json& value, std::string pointer, std::string where)
        : reader_(&reader), value_(&value), pointer_(std::move(pointer)), where_(std::move(where)) {}

    [[nodiscard]] const nlohmann::json& json() const { return *value_; }
    [[nodiscard]] const std::string& where() const { return where_; }
    [[nodiscard]] bool has(const std::string& key) const { return value_->is_object() && value_->contains(key); }
    /// A member that must be there.
    [[nodiscard]] AssetNode operator[](const std::string& key) const;
    [[nodiscard]] AssetNode operator[](std::size_t index) const;
    [[nodiscard]] std::size_t size() const { return value_->size(); }

    // Typed reads; a wrong type or a missing member fails at this node's place.
    const nlohmann::json& object() const;
    const nlohmann::json& array() const;
    [[nodiscard]] std::string string() const;
    [[nodiscard]] float number() const;
    [[nodiscard]] bool boolean() const;
    [[nodiscard]] std::string string(const std::string& key, const std::string& fallback) const;
    [[nodiscard]] float number(const std::string& key, float fallback) const;
    [[nodiscard]] bool boolean(const std::string& key, bool fallback) const;

    [[noreturn]] void fail(const std::string& what) const;

private:
    const AnimAssetReader* reader_;
    const nlohmann::json* value_;
    std::string pointer_; // JSON pointer, the key into the reader's positions
    std::string where_;   // the same place for people: layers[0].states[2]
};

/// Reads an animation asset (JSON) and remembers where every value starts in the text.
class AnimAssetReader {
public:
    /// Throws `AnimAssetError` when the file cannot be read or is not valid JSON.
    explicit AnimAssetReader(const std::filesystem::path& file);

    [[nodiscard]] AssetNode root() const { return AssetNode(*this, tree_, "", "top level"); }
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    /// "file:line:column" of the value at a JSON pointer (the file alone when unknown).
    [[nodiscard]] std::string place(const std::string& pointer) const;

private:
    void index(); // fills positions_
    std::filesystem::path file_;
    std::string text_;
    nlohmann::json tree_;
    std::unordered_map<std::string, std::size_t> positions_;
};

} // namespace bq
