#pragma once
#include <cstddef>

namespace bq {

/// SDL's own allocations, served from blocks kept for reuse. SDL's software triangles take a
/// scratch surface for every triangle they blend or texture, so a drawn frame would otherwise call
/// malloc and free hundreds of times. Installed before anything in the process asks SDL for memory.
class SdlMemory {
public:
    /// True when SDL allocates through the kept blocks (false if SDL had taken memory before).
    [[nodiscard]] static bool installed();
    /// Blocks waiting for reuse and their bytes (tests, the bench).
    [[nodiscard]] static std::size_t keptBlocks();
    [[nodiscard]] static std::size_t keptBytes();
};

} // namespace bq
