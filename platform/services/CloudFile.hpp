#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace bq {

/// One JSON object kept in a file as the preferences are: written atomically (temporary file,
/// flush, rename); a damaged one is kept aside with an error and reads as empty.
class CloudFile {
public:
    explicit CloudFile(std::filesystem::path file, std::string what) : file_(std::move(file)), what_(std::move(what)) {}
    /// The object in the file; empty when there is none or it was damaged.
    [[nodiscard]] nlohmann::json read() const;
    /// False (logged) when it could not be written; the previous file stays whole.
    bool write(const nlohmann::json& object) const;
    /// Reads, changes and writes the object under a lock on the file, so that another process
    /// updating it at the same moment is neither undone nor lost. False (logged) when it could not be written.
    bool update(const std::function<void(nlohmann::json&)>& change) const;
    [[nodiscard]] const std::filesystem::path& path() const { return file_; }

private:
    std::filesystem::path file_;
    std::string what_; // "cloud save", for messages
};

} // namespace bq
