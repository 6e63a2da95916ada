#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace bq {

/// Takes a copy of the process (a child of `fork`) back to the moment it was made, so that one
/// copy can try candidate after candidate instead of the parent copying itself for each: copying
/// a process with a few hundred mappings costs milliseconds, putting back the pages a shot wrote
/// a fraction of one.
///
/// The pages the copy wrote are the ones the kernel no longer shares with the parent (the page
/// map marks them exclusive), and any swapped out, which it cannot tell from unwritten ones;
/// `restore` reads each back from the parent, which must wait unchanged meanwhile, and gives
/// back any heap the copy grew. The copy's own call stack below `begin`'s caller is left as it
/// is, so the loop that drives the candidates keeps its place.
///
/// Holds only while the copy has one thread, makes no mapping of its own (the solver switches
/// the allocator's mappings off) and keeps no state in the kernel (files, timers) across a
/// restore. Linux only, and not under a sanitizer, whose shadow memory is out of its reach:
/// `begin` says when it cannot, and the caller copies the process per candidate instead.
class ProcessRewind {
public:
    ProcessRewind() = default;
    ~ProcessRewind();
    ProcessRewind(const ProcessRewind&) = delete;
    ProcessRewind& operator=(const ProcessRewind&) = delete;

    /// Whether this build can rewind at all (a sanitizer's shadow memory rules it out).
    [[nodiscard]] static bool supported();

    /// Marks this moment as the one to come back to. `parent` is the process this one was forked
    /// from; `keep` is the lowest address of the callers' stack frames to put back (the frame of
    /// the function that calls `begin` and `restore` lies below it and is kept). False when
    /// rewinding cannot work here (no page map, the parent cannot be read).
    /// `unchanging` lists memory the caller vouches no candidate writes or frees (address,
    /// bytes), which is then not looked at.
    bool begin(pid_t parent, const void* keep, const std::vector<std::pair<const void*, std::size_t>>& unchanging = {});
    /// Puts every written page back as the parent has it. False when that failed part-way: the
    /// process is then in no known state and must end.
    bool restore();
    /// Whether this process still has one thread: a thread started meanwhile (a video being
    /// prepared) would go on running through a restore.
    [[nodiscard]] bool alone() const;
    /// Whether the process has the mappings it had at `begin` (a library that mapped memory of
    /// its own during a candidate would make the next one start from somewhere else).
    [[nodiscard]] bool sameMappings() const;
    /// Whether the address space is as large as at `begin`: a mapping added, dropped or resized
    /// shows here, for a small read instead of the whole list `sameMappings` compares.
    [[nodiscard]] bool sameSize() const;
    /// Pages put back by the last restore (benchmarks).
    [[nodiscard]] std::size_t lastRestored() const { return lastRestored_; }
    /// Of those, the ones that had been swapped out (the page map does not say whether this
    /// process wrote them, so they all go back).
    [[nodiscard]] std::size_t lastSwapped() const { return lastSwapped_; }

private:
    struct Region {
        char* begin;
        char* end;
        bool alone = false; // unchanging memory ends it: its page map is never read with the next one's
    };
    bool readRegions(const void* keep, const std::vector<std::pair<const void*, std::size_t>>& unchanging);
    bool add(char* from, char* to);
    bool pull(std::size_t count);

    pid_t parent_ = -1;
    int pagemap_ = -1;
    int stat_ = -1; // /proc/self/stat, read again for the number of threads and the address space's size
    unsigned long long addressSpace_ = 0; // bytes, when the mappings were read
    void* brk_ = nullptr;
    // Everything below lives in one mapping made before the regions are read, so the
    // bookkeeping is never among the pages it puts back.
    void* arena_ = nullptr;
    std::size_t arenaBytes_ = 0;
    Region* regions_ = nullptr;
    std::size_t regionCount_ = 0, regionCapacity_ = 0;
    unsigned long long* entries_ = nullptr;
    std::size_t entryCapacity_ = 0;
    char* maps_ = nullptr; // the mappings at `begin`, as the kernel lists them
    std::size_t mapsBytes_ = 0;
    void* local_ = nullptr; // struct iovec arrays, local and remote
    void* remote_ = nullptr;
    std::size_t iovCapacity_ = 0;
    std::size_t lastRestored_ = 0, lastSwapped_ = 0;
};

} // namespace bq
