#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace bq {

/// Saved files that a crash or a power loss never leaves half written, and damaged ones kept aside.
class AtomicFile {
public:
    /// Writes `text` to a temporary file of its own beside `target` (no other writer, in this
    /// process or another, shares its name), flushes it, renames it over `target` and
    /// flushes the folder. Returns why it failed, or an empty string; on failure `target` is as it
    /// was. `beforeRename` (tests) may interrupt the save just before the rename by returning false.
    [[nodiscard]] static std::string write(const std::filesystem::path& target, const std::string& text,
                                           const std::function<bool()>& beforeRename = {});
    /// A name beside `file` for its damaged copy that never replaces an earlier backup.
    [[nodiscard]] static std::filesystem::path backupName(const std::filesystem::path& file);
    /// The bytes an ordinary writer may still use on the disk that holds `path` (or the nearest
    /// folder above it that exists); the most there is when it cannot be told.
    [[nodiscard]] static std::uint64_t freeBytes(const std::filesystem::path& path);
    /// Tests make the disk look this full: at 0 or more, freeBytes answers it.
    static inline std::atomic<std::int64_t> freeBytesForTests{-1};

    /// Holds `<file>.lock` locked (flock) while it lives, so that a read, merge and write of
    /// `file` is whole against other processes. Without a lock file (a read-only folder) it
    /// holds nothing: the write will fail by itself.
    class Lock {
    public:
        explicit Lock(const std::filesystem::path& file);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        int fd_ = -1;
    };
};

} // namespace bq
