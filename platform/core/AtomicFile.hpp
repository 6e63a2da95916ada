#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace bq {

/// Saved files that a crash or a power loss never leaves half written, and damaged ones kept aside.
class AtomicFile {
public:
    /// Writes `text` to a temporary file beside `target`, flushes it, renames it over `target` and
    /// flushes the folder. Returns why it failed, or an empty string; on failure `target` is as it
    /// was. `beforeRename` (tests) may interrupt the save just before the rename by returning false.
    [[nodiscard]] static std::string write(const std::filesystem::path& target, const std::string& text,
                                           const std::function<bool()>& beforeRename = {});
    /// A name beside `file` for its damaged copy that never replaces an earlier backup.
    [[nodiscard]] static std::filesystem::path backupName(const std::filesystem::path& file);
};

} // namespace bq
