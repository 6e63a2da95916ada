/*
 * Keeps the latest log lines in memory and, on a fatal signal, writes them to a report file with
 * the signal and a backtrace. `install` prepares the directory name, the log listener and the
 * handlers, then looks for a report from an earlier run. The listener and `onFatal` share the ring
 * `g_lines` and its index `g_next`; the handler only reads them.
 */
#include "platform/services/CrashReporter.hpp"

#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

#include "platform/core/Log.hpp"

namespace bq {
namespace {

// Everything the handler touches is fixed-size and set up beforehand.
char g_dir[1024];
char g_lines[CrashReporter::kKeptLines][CrashReporter::kLineBytes];
// The slot to be written next, which is also the oldest line once the ring is full.
volatile sig_atomic_t g_next = 0;
std::filesystem::path g_found;

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

void put(int fd, const char* text) {
    std::size_t n = std::strlen(text);
    while (n > 0) {
        // `write` may take only part of the text, so the loop goes on from where it stopped; an
        // error or no progress gives up on this piece.
        const ssize_t w = ::write(fd, text, n);
        if (w <= 0) return;
        text += w;
        n -= static_cast<std::size_t>(w);
    }
}

// Decimal digits without the C library's formatting (not safe in a handler).
void putNumber(int fd, long long v) {
    char buf[24];
    int i = sizeof buf - 1;
    buf[i] = '\0';
    const bool negative = v < 0;
    unsigned long long u = negative ? static_cast<unsigned long long>(-v) : static_cast<unsigned long long>(v);
    do {
        // Digits come out lowest first, so the buffer fills from its end: 11 lands in `buf[21]`
        // and `buf[22]`, before the terminator in `buf[23]`. Stopping at index 1 leaves room for
        // the minus sign.
        buf[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u && i > 1);
    if (negative) buf[--i] = '-';
    put(fd, buf + i);
}

void onFatal(int sig) {
    // Large enough for the longest name: at most 1023 bytes of directory, 7 of prefix, 23 digits
    // and 5 for the extension with its terminator make 1058.
    char path[1200];
    char stamp[24];
    {
        long long t = static_cast<long long>(::time(nullptr));
        int i = sizeof stamp - 1;
        stamp[i] = '\0';
        do {
            stamp[--i] = static_cast<char>('0' + t % 10);
            t /= 10;
        } while (t && i > 0);
        // Moves the digits to the front together with their terminator: ten digits start at index
        // 13, so 11 bytes move.
        std::memmove(stamp, stamp + i, sizeof stamp - i);
    }
    std::size_t d = std::strlen(g_dir);
    std::memcpy(path, g_dir, d);
    const char* name = "/crash-";
    std::memcpy(path + d, name, std::strlen(name));
    d += std::strlen(name);
    std::memcpy(path + d, stamp, std::strlen(stamp));
    d += std::strlen(stamp);
    std::memcpy(path + d, ".txt", 5);
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        put(fd, "Bonquil stopped on signal ");
        putNumber(fd, sig);
        put(fd, " (");
        put(fd, sig == SIGSEGV   ? "SIGSEGV"
                : sig == SIGABRT ? "SIGABRT"
                : sig == SIGFPE  ? "SIGFPE"
                : sig == SIGILL  ? "SIGILL"
                                 : "SIGBUS");
        put(fd, ")\n\nbacktrace:\n");
        void* frames[64];
        const int n = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, n, fd);
        put(fd, "\nlast log lines:\n");
        const int next = g_next;
        // Oldest line first: with `next` at 3 the order is 3 to 15, then 0 to 2. Slots not yet
        // filled are empty and skipped.
        for (int k = 0; k < CrashReporter::kKeptLines; ++k) {
            const char* line = g_lines[(next + k) % CrashReporter::kKeptLines];
            if (!line[0]) continue;
            put(fd, line);
            put(fd, "\n");
        }
        ::close(fd);
    }
    // The default action ends the process as it would have without us.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

} // namespace

void CrashReporter::install(const std::filesystem::path& dataDir) {
    const std::filesystem::path dir = dataDir / "crashes";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string text = dir.string();
    if (text.size() >= sizeof g_dir) return; // a directory too long to name in a fixed buffer: no reports
    // Copied with its terminator, which the handler's `strlen` needs, and before the handlers are
    // set up, so the first crash already has a directory.
    std::memcpy(g_dir, text.c_str(), text.size() + 1);

    static bool installed = false;
    if (!installed) {
        installed = true;
        // backtrace loads its unwinder on first use; do it now, not inside the handler.
        void* warm[1];
        ::backtrace(warm, 1);
        Log::addListener([](LogLevel, std::string_view line) {
            char* slot = g_lines[g_next];
            // A longer line is cut to 239 bytes to leave room for the terminator.
            const std::size_t n = std::min(line.size(), static_cast<std::size_t>(kLineBytes - 1));
            std::memcpy(slot, line.data(), n);
            slot[n] = '\0';
            g_next = (g_next + 1) % kKeptLines;
        });
        for (int sig : kSignals) {
            struct sigaction action {};
            action.sa_handler = &onFatal;
            sigemptyset(&action.sa_mask);
            // SA_RESETHAND restores the default action as the handler is entered, so a signal does
            // not run it twice.
            action.sa_flags = SA_RESETHAND;
            struct sigaction previous {};
            ::sigaction(sig, nullptr, &previous);
            // A sanitizer or debugger that handles the signal keeps it.
            if (previous.sa_handler == SIG_DFL) ::sigaction(sig, &action, nullptr);
        }
    }

    // The newest report not yet told: one line, then it is marked as told.
    g_found.clear();
    std::filesystem::path newest;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        // Names are compared as text, which follows time while the second counts have equally many
        // digits: `crash-1700000100.txt` beats `crash-1700000000.txt`.
        const std::string name = entry.path().filename().string();
        if (name.rfind("crash-", 0) == 0 && entry.path().extension() == ".txt" && name > newest.filename().string())
            newest = entry.path();
    }
    if (newest.empty()) return;
    std::string told;
    std::ifstream(dir / "reported") >> told;
    // A report already told leaves `g_found` empty, so `lastFound` names it only in the run that
    // logged it.
    if (told == newest.filename().string()) return;
    Log::warning("the last run stopped with a crash; its report is crashes/", newest.filename().string());
    std::ofstream(dir / "reported", std::ios::trunc) << newest.filename().string() << "\n";
    g_found = newest;
}

std::filesystem::path CrashReporter::lastFound() { return g_found; }

} // namespace bq
