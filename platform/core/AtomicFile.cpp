/*
 * Replaces whole files so that readers see either the old text or the new, picks unused names for
 * damaged copies, serialises processes through a lock file, and reports free disk space. A save
 * runs in a strict order: write a temporary file, flush it, rename it, flush the folder. Failures
 * travel as error text in the return value, and an empty string means the save went through.
 */
#include "platform/core/AtomicFile.hpp"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace bq {

std::string AtomicFile::write(const std::filesystem::path& target, const std::string& text,
                              const std::function<bool()>& beforeRename) {
    const auto lastError = [] { return std::error_code(errno, std::generic_category()).message(); };
    // Another process, or another thread, may be saving the same file right now.
    static std::atomic<unsigned> counter{0};
    // For example, "save.json" in process 4321 first goes to "save.json.tmp.4321.0", then ".1".
    // The process id separates programs and the atomic counter separates threads. Staying in the
    // target's folder keeps both names on one file system, which rename needs.
    std::string suffix = ".tmp.";
    suffix += std::to_string(::getpid());
    suffix += '.';
    suffix += std::to_string(counter++);
    std::filesystem::path tmp = target;
    tmp += suffix;
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return lastError();
    std::string why;
    std::size_t done = 0;
    while (done < text.size() && why.empty()) {
        // A write may take only part of the text, so the loop continues from `done`. A signal that
        // interrupts it (EINTR) is no failure and leads to another try.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            why = n == 0 ? "nothing written" : lastError();
    }
    // The data must reach the disk before the rename does; otherwise a power loss could leave the
    // new name on an empty or partial file.
    if (why.empty() && ::fsync(fd) != 0) why = lastError();
    // The descriptor is closed even after a failure, but the first error is the one kept.
    if (::close(fd) != 0 && why.empty()) why = lastError();
    if (why.empty() && beforeRename && !beforeRename()) why = "interrupted before the rename";
    if (why.empty() && ::rename(tmp.c_str(), target.c_str()) != 0) why = lastError();
    if (!why.empty()) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return why;
    }
    // The rename lives in the directory: until that is flushed too, a power loss can undo the save.
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    if (const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return {};
}

std::filesystem::path AtomicFile::backupName(const std::filesystem::path& file) {
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    for (int n = 0;; ++n) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal plus a temporary string.
        std::string suffix = ".damaged-";
        suffix += std::to_string(stamp);
        // The first candidate has no number; if ".damaged-1000" exists, the next tried are
        // ".damaged-1000-1" and ".damaged-1000-2".
        if (n) {
            suffix += '-';
            suffix += std::to_string(n);
        }
        std::filesystem::path p = file;
        p += suffix;
        std::error_code ec;
        if (!std::filesystem::exists(p, ec)) return p;
    }
}

AtomicFile::Lock::Lock(const std::filesystem::path& file) {
    std::filesystem::path name = file;
    name += ".lock";
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0)
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
}

AtomicFile::Lock::~Lock() {
    if (fd_ >= 0) ::close(fd_); // closing lets go of the lock
}

std::uint64_t AtomicFile::freeBytes(const std::filesystem::path& path) {
    if (const std::int64_t pretend = freeBytesForTests; pretend >= 0) return static_cast<std::uint64_t>(pretend);
    std::filesystem::path at = path;
    struct statvfs fs {};
    // Climbs from a path that may not exist yet to its parents. Stopping once no relative part is
    // left matters, because the parent of "/" is "/" and the loop would never end.
    while (::statvfs(at.c_str(), &fs) != 0) {
        if (!at.has_relative_path()) return std::numeric_limits<std::uint64_t>::max();
        at = at.parent_path();
    }
    return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

} // namespace bq
