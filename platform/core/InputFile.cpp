/*
 * Reads a whole file into a string under a byte limit and turns each failure it finds into an
 * InputFileError. The path is opened once, and the kind check, the size check and the reading all
 * use that one descriptor, so they concern the same file even if the path is replaced meanwhile.
 * The limit is tested on the reported size and again as chunks arrive.
 */
#include "platform/core/InputFile.hpp"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bq {
namespace {

std::string errnoText(int e) { return std::error_code(e, std::generic_category()).message(); }

// Owns one file descriptor and closes it on every way out, including the throws in read. Copying
// is deleted because two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::string InputFile::size(std::size_t bytes) {
    // A unit is used when it divides the count exactly, so the text never rounds: 1048576 gives "1
    // MiB", 1572864 gives "1536 KiB" and 1000 gives "1000 bytes".
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::string InputFile::read(const std::filesystem::path& file, std::size_t maxBytes, const std::string& what) {
    const std::string name = file.string();
    // Not blocking: opening a FIFO with no writer would wait for one for ever, past any signal.
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    // The last argument is false here alone: the later failures happen once the file is open.
    if (fd.get() < 0) throw InputFileError(name, "cannot be read (" + errnoText(errno) + ")", false);
    const auto unreadable = [&](int e) { return InputFileError(name, "cannot be read (" + errnoText(e) + ")", true); };
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw unreadable(errno);
    if (S_ISDIR(st.st_mode)) throw InputFileError(name, "a folder, not a file", true);
    if (!S_ISREG(st.st_mode)) throw InputFileError(name, "not a regular file", true);
    const InputFileError tooLarge(name, "larger than the " + size(maxBytes) + " " + what + " may hold", true);
    // An early refusal, before memory is reserved for the text. A file of exactly maxBytes is
    // accepted.
    if (static_cast<std::size_t>(st.st_size) > maxBytes) throw tooLarge;
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the call before any byte arrived, so the read is tried again.
            if (errno == EINTR) continue;
            throw unreadable(errno);
        }
        // A file that grows while it is read is held to the same limit.
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) throw InputFileError(tooLarge);
        text.append(chunk, static_cast<std::size_t>(n));
    }
    return text;
}

} // namespace bq
