#include "platform/core/AtomicFile.hpp"

#include <cerrno>
#include <chrono>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace bq {

std::string AtomicFile::write(const std::filesystem::path& target, const std::string& text,
                              const std::function<bool()>& beforeRename) {
    const auto lastError = [] { return std::error_code(errno, std::generic_category()).message(); };
    const std::filesystem::path tmp = target.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return lastError();
    std::string why;
    std::size_t done = 0;
    while (done < text.size() && why.empty()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            why = n == 0 ? "nothing written" : lastError();
    }
    if (why.empty() && ::fsync(fd) != 0) why = lastError();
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

} // namespace bq
