#include "tools/solver/ProcessRewind.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces a sanitizer with these macros and Clang through `__has_feature` below; both routes
// lead to the same flag, which `supported` reads.
#define BQ_REWIND_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define BQ_REWIND_SANITIZED 1
#endif
#endif

namespace bq {

#if defined(__linux__)

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kMaxRegions = 8192;
constexpr std::size_t kEntries = 1 << 16; // page map entries read at a time
constexpr std::size_t kIov = 1024;        // the kernel's limit on one call
constexpr std::size_t kMapsBytes = 1 << 20;
constexpr std::ptrdiff_t kNearby = 1024 << 20; // bytes between regions read in one go
constexpr std::uint64_t kPresent = 1ULL << 63, kSwapped = 1ULL << 62, kExclusive = 1ULL << 56;

// Rounds down to a page start: 0x1234 becomes 0x1000. Callers that need to round up add kPage - 1
// first.
char* pageOf(const char* p) { return reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(p) & ~(kPage - 1)); }

// Leaves `p` on the first character that is not a lowercase hex digit, so "1f-" gives 31 with `p`
// on the dash; the caller steps over the separator itself.
std::uintptr_t hex(const char*& p, const char* end) {
    std::uintptr_t v = 0;
    for (; p < end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9')
            v = v * 16 + static_cast<std::uintptr_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v = v * 16 + static_cast<std::uintptr_t>(c - 'a' + 10);
        else
            break;
    }
    return v;
}

/// Field `n` (counted from 1) of /proc/self/stat, open as `fd`: a number after the command's name,
/// which may hold spaces and is closed by the last ')'.
bool statField(int fd, int n, unsigned long long& out) {
    char text[1024];
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return false;
    text[got] = 0;
    const char* p = std::strrchr(text, ')');
    if (!p) return false;
    for (int field = 2; field < n && *p; ++p)
        if (*p == ' ') ++field;
    char* end = nullptr;
    out = std::strtoull(p, &end, 10);
    return end != p && (*end == ' ' || *end == '\n' || *end == 0);
}

/// The whole of /proc/self/maps into `into`; its length, or 0 when it did not fit or could not be read.
std::size_t readMaps(char* into, std::size_t capacity) {
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    std::size_t size = 0;
    for (;;) {
        // A full buffer counts as not fitting, even if the text ended exactly there: only a
        // further read returning 0 would prove the end. A cut list would leave memory out of the
        // rewind unnoticed.
        if (size == capacity) {
            ::close(fd);
            return 0;
        }
        const ssize_t got = ::read(fd, into + size, capacity - size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        size += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return size;
}

// The kernel cannot move the break to 0, so the raw call changes nothing and returns the current
// one.
void* kernelBreak() { return reinterpret_cast<void*>(::syscall(SYS_brk, 0)); }

} // namespace

bool ProcessRewind::supported() {
#if defined(BQ_REWIND_SANITIZED)
    return false;
#else
    return true;
#endif
}

ProcessRewind::~ProcessRewind() {
    if (pagemap_ >= 0) ::close(pagemap_);
    if (stat_ >= 0) ::close(stat_);
    if (arena_) ::munmap(arena_, arenaBytes_);
}

bool ProcessRewind::begin(pid_t parent, const void* keep,
                          const std::vector<std::pair<const void*, std::size_t>>& unchanging) {
    parent_ = parent;
    // Opened here, in the copy, because /proc/self is resolved at open: a descriptor inherited
    // from the parent would go on describing the parent.
    pagemap_ = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    stat_ = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (pagemap_ < 0 || stat_ < 0 || !alone()) return false;
    regionCapacity_ = kMaxRegions;
    entryCapacity_ = kEntries;
    iovCapacity_ = kIov;
    // In order: regions, page map entries, local iovecs, remote iovecs, then two buffers for the
    // mappings' text, one for the list taken now and one for `sameMappings` to compare. The
    // pointers set below must follow this same order.
    arenaBytes_ = regionCapacity_ * sizeof(Region) + entryCapacity_ * sizeof(unsigned long long) +
                  2 * iovCapacity_ * sizeof(iovec) + 2 * kMapsBytes;
    arena_ = ::mmap(nullptr, arenaBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (arena_ == MAP_FAILED) {
        // The destructor unmaps whatever is not null, and MAP_FAILED is not null.
        arena_ = nullptr;
        return false;
    }
    char* at = static_cast<char*>(arena_);
    regions_ = reinterpret_cast<Region*>(at);
    at += regionCapacity_ * sizeof(Region);
    entries_ = reinterpret_cast<unsigned long long*>(at);
    at += entryCapacity_ * sizeof(unsigned long long);
    local_ = at;
    at += iovCapacity_ * sizeof(iovec);
    remote_ = at;
    brk_ = kernelBreak();
    if (!readRegions(keep, unchanging)) return false;
    // The parent must be readable (a hardened kernel may forbid it): try one page.
    for (std::size_t r = 0; r < regionCount_; ++r)
        if (regions_[r].end - regions_[r].begin >= static_cast<std::ptrdiff_t>(kPage)) {
            char probe[64];
            iovec here{probe, sizeof probe}, there{regions_[r].begin, sizeof probe};
            return ::process_vm_readv(parent_, &here, 1, &there, 1, 0) == static_cast<ssize_t>(sizeof probe);
        }
    return false;
}

// An empty range is accepted and dropped, which happens when unchanging memory starts right at
// `from`. A full table is an error, since a region left out would keep the candidate's writes.
bool ProcessRewind::add(char* from, char* to) {
    if (from >= to) return true;
    if (regionCount_ == regionCapacity_) return false;
    regions_[regionCount_++] = {from, to};
    return true;
}

bool ProcessRewind::readRegions(const void* keep, const std::vector<std::pair<const void*, std::size_t>>& unchanging) {
    char* maps = static_cast<char*>(remote_) + iovCapacity_ * sizeof(iovec);
    const std::size_t size = readMaps(maps, kMapsBytes);
    if (size == 0) return false;
    maps_ = maps;
    mapsBytes_ = size;
    if (!statField(stat_, 23, addressSpace_)) return false;
    const char* arenaBegin = static_cast<const char*>(arena_);
    const char* arenaEnd = arenaBegin + arenaBytes_;
    regionCount_ = 0;
    for (const char *line = maps, *end = maps + size; line < end;) {
        const char* eol = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        if (!eol) eol = end;
        const char* p = line;
        auto* from = reinterpret_cast<char*>(hex(p, eol));
        ++p;
        auto* to = reinterpret_cast<char*>(hex(p, eol));
        ++p;
        const bool writable = eol - p > 3 && p[1] == 'w' && p[3] == 'p';
        const bool stack = std::string_view(line, static_cast<std::size_t>(eol - line)).ends_with("[stack]");
        line = eol + 1;
        if (!writable || (from < arenaEnd && to > arenaBegin)) continue;
        if (stack) {
            // Only the callers' frames: the loop that calls us keeps its own.
            const char* k = static_cast<const char*>(keep);
            if (k >= to) continue;
            from = std::max(from, const_cast<char*>(k));
        }
        // Whole pages of the unchanging memory are left out (the list is short: a scan will do).
        while (from < to) {
            char* cut = to;
            char* resume = to;
            for (const auto& [at, bytes] : unchanging) {
                char* first = pageOf(static_cast<const char*>(at) + kPage - 1);
                char* last = pageOf(static_cast<const char*>(at) + bytes);
                if (first >= last || last <= from || first >= to) continue;
                if (std::max(first, from) < cut) {
                    cut = std::max(first, from);
                    resume = std::min(last, to);
                }
            }
            if (!add(from, cut)) return false;
            if (cut < to && regionCount_ > 0 && regions_[regionCount_ - 1].end == cut)
                regions_[regionCount_ - 1].alone = true;
            from = resume;
        }
    }
    return regionCount_ > 0;
}

// Overwrites `count` ranges of this process, at most `iovCapacity_`, with the parent's bytes. A
// short transfer counts as failure, though some ranges may already have been replaced by then.
bool ProcessRewind::pull(std::size_t count) {
    if (count == 0) return true;

    auto* local = static_cast<iovec*>(local_);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i)
        bytes += local[i].iov_len;
    // The same addresses in both processes: the parent is the copy's own past.
    std::memcpy(remote_, local_, count * sizeof(iovec));
    const ssize_t got = ::process_vm_readv(parent_, local, count, static_cast<iovec*>(remote_), count, 0);
    return got == static_cast<ssize_t>(bytes);
}

bool ProcessRewind::restore() {
    lastRestored_ = 0;
    lastSwapped_ = 0;
    auto* iov = static_cast<iovec*>(local_);
    std::size_t pending = 0;
    // One read of the page map covers a run of nearby regions: a read costs more than the
    // entries of the small gaps between them.
    for (std::size_t first = 0; first < regionCount_;) {
        char* const spanBegin = pageOf(regions_[first].begin);
        std::size_t last = first;
        while (last + 1 < regionCount_ && !regions_[last].alone &&
               regions_[last + 1].begin - regions_[last].end < kNearby &&
               regions_[last + 1].end - spanBegin <= static_cast<std::ptrdiff_t>(entryCapacity_ * kPage))
            ++last;
        char* const spanEnd = regions_[last].end;
        for (char* chunk = spanBegin; chunk < spanEnd;) {
            const std::size_t pages =
                std::min(entryCapacity_, static_cast<std::size_t>((spanEnd - chunk + kPage - 1) / kPage));
            char* const chunkEnd = chunk + pages * kPage;
            const auto offset =
                static_cast<off_t>(reinterpret_cast<std::uintptr_t>(chunk) / kPage * sizeof(std::uint64_t));
            const ssize_t want = static_cast<ssize_t>(pages * sizeof(std::uint64_t));
            if (::pread(pagemap_, entries_, static_cast<std::size_t>(want), offset) != want) return false;
            for (std::size_t r = first; r <= last; ++r) {
                const Region region = regions_[r];
                char* const from = std::max(pageOf(region.begin), chunk);
                char* const to = std::min(region.end, chunkEnd);
                for (char* page = from; page < to; page += kPage) {
                    // A page still shared with the parent holds what it held then. One swapped
                    // out may have been written before it went: the page map cannot tell, so it
                    // goes back too (the same bytes again, at worst).
                    const std::uint64_t e = entries_[static_cast<std::size_t>(page - chunk) / kPage];
                    const bool swapped = (e & (kPresent | kSwapped)) == kSwapped;
                    if (!swapped && (e & (kPresent | kExclusive)) != (kPresent | kExclusive)) continue;
                    if (swapped) ++lastSwapped_;
                    char* const a = std::max(page, region.begin);
                    char* const b = std::min(page + kPage, region.end);
                    iov[pending++] = {a, static_cast<std::size_t>(b - a)};
                    ++lastRestored_;
                    if (pending == iovCapacity_) {
                        if (!pull(pending)) return false;
                        pending = 0;
                    }
                }
            }
            chunk = chunkEnd;
        }
        first = last + 1;
    }
    if (!pull(pending)) return false;
    // Heap grown meanwhile goes back; the allocator's own record of its end came back above.
    if (kernelBreak() != brk_ && reinterpret_cast<void*>(::syscall(SYS_brk, brk_)) != brk_) return false;
    return true;
}

bool ProcessRewind::alone() const {
    // The number of threads is the 20th field.
    unsigned long long threads = 0;
    return statField(stat_, 20, threads) && threads == 1;
}

bool ProcessRewind::sameSize() const {
    // The virtual memory size in bytes is the 23rd field.
    unsigned long long bytes = 0;
    return statField(stat_, 23, bytes) && bytes == addressSpace_;
}

bool ProcessRewind::sameMappings() const {
    // The stack's line moves with the deepest call; every other mapping must be as it was.
    auto withoutStack = [](std::string_view text) {
        const std::size_t at = text.find("[stack]\n");
        if (at == std::string_view::npos) return std::pair{text, std::string_view{}};
        const std::size_t from = text.rfind('\n', at);
        const std::size_t lineStart = from == std::string_view::npos ? 0 : from + 1;
        // 8 is the length of "[stack]\n", so the second part starts at the line after the stack's.
        return std::pair{text.substr(0, lineStart), text.substr(at + 8)};
    };
    // The second text buffer of the arena; the list taken at `begin` in the first stays intact for
    // later comparisons.
    char* now = maps_ + kMapsBytes;
    const std::size_t size = readMaps(now, kMapsBytes);
    if (size == 0) return false;
    return withoutStack({maps_, mapsBytes_}) == withoutStack({now, size});
}

#else

bool ProcessRewind::supported() { return false; }
bool ProcessRewind::alone() const { return false; }
bool ProcessRewind::sameMappings() const { return false; }
bool ProcessRewind::sameSize() const { return false; }
ProcessRewind::~ProcessRewind() = default;
bool ProcessRewind::begin(pid_t, const void*, const std::vector<std::pair<const void*, std::size_t>>&) { return false; }
bool ProcessRewind::restore() { return false; }
bool ProcessRewind::add(char*, char*) { return false; }
bool ProcessRewind::readRegions(const void*, const std::vector<std::pair<const void*, std::size_t>>&) { return false; }
bool ProcessRewind::pull(std::size_t) { return false; }

#endif

} // namespace bq
