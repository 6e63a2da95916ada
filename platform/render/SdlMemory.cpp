#include "platform/render/SdlMemory.hpp"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <SDL.h>

namespace bq {
namespace {

// Each block is a power of two from 64 bytes, with its class in a header that keeps the
// caller's memory 16-byte aligned; bigger than the last class, a block goes straight back.
constexpr std::size_t kHeader = 16;
constexpr int kMinShift = 6, kClasses = 20; // 64 B to 32 MB
constexpr int kKeptPerClass = 8;
constexpr std::size_t kKeptBytesLimit = std::size_t{48} << 20;
constexpr std::uint32_t kUnkept = 0xffffffffu;

struct Header {
    std::uint32_t cls;
    std::uint32_t magic;
    std::size_t size; // what the caller asked for
};
static_assert(sizeof(Header) <= kHeader);
constexpr std::uint32_t kMagic = 0x5d1b10c5u;

struct Pool {
    std::mutex lock;
    std::array<std::array<void*, kKeptPerClass>, kClasses> free{};
    std::array<int, kClasses> count{};
    std::size_t keptBytes = 0;
    std::size_t keptBlocks = 0;
};

Pool& pool() {
    static Pool* p = new Pool; // never destroyed: SDL may free after static destructors ran
    return *p;
}

std::size_t classBytes(std::uint32_t cls) { return std::size_t{1} << (cls + kMinShift); }

std::uint32_t classOf(std::size_t total) {
    for (std::uint32_t c = 0; c < kClasses; ++c)
        if (total <= classBytes(c)) return c;
    return kUnkept;
}

Header* headerOf(void* p) { return reinterpret_cast<Header*>(static_cast<std::uint8_t*>(p) - kHeader); }

void* take(std::size_t size) {
    const std::size_t total = size + kHeader;
    const std::uint32_t cls = classOf(total);
    void* block = nullptr;
    if (cls != kUnkept) {
        Pool& p = pool();
        std::lock_guard guard(p.lock);
        if (p.count[cls] > 0) {
            block = p.free[cls][--p.count[cls]];
            p.keptBytes -= classBytes(cls);
            --p.keptBlocks;
        }
    }
    if (!block) block = std::malloc(cls == kUnkept ? total : classBytes(cls));
    if (!block) return nullptr;
    auto* h = static_cast<Header*>(block);
    h->cls = cls;
    h->magic = kMagic;
    h->size = size;
    return static_cast<std::uint8_t*>(block) + kHeader;
}

void give(void* mem) {
    if (!mem) return;
    Header* h = headerOf(mem);
    const std::uint32_t cls = h->cls;
    if (cls != kUnkept) {
        Pool& p = pool();
        std::lock_guard guard(p.lock);
        if (p.count[cls] < kKeptPerClass && p.keptBytes + classBytes(cls) <= kKeptBytesLimit) {
            p.free[cls][p.count[cls]++] = h;
            p.keptBytes += classBytes(cls);
            ++p.keptBlocks;
            return;
        }
    }
    std::free(h);
}

void* SDLCALL poolMalloc(std::size_t size) { return take(size); }

void* SDLCALL poolCalloc(std::size_t n, std::size_t size) {
    if (size != 0 && n > (SIZE_MAX - kHeader) / size) return nullptr;
    void* p = take(n * size);
    if (p) std::memset(p, 0, n * size);
    return p;
}

void* SDLCALL poolRealloc(void* mem, std::size_t size) {
    if (!mem) return take(size);
    Header* h = headerOf(mem);
    if (h->cls != kUnkept && size + kHeader <= classBytes(h->cls)) {
        h->size = size;
        return mem;
    }
    void* moved = take(size);
    if (!moved) return nullptr;
    std::memcpy(moved, mem, std::min(size, h->size));
    give(mem);
    return moved;
}

void SDLCALL poolFree(void* mem) { give(mem); }

bool g_installed = false;

// Before main and before any other constructor: SDL must never free through these what it took
// from the C library.
__attribute__((constructor(101))) void installPool() {
    if (SDL_GetNumAllocations() > 0) return;
    g_installed = SDL_SetMemoryFunctions(poolMalloc, poolCalloc, poolRealloc, poolFree) == 0;
}

} // namespace

bool SdlMemory::installed() { return g_installed; }

std::size_t SdlMemory::keptBlocks() {
    std::lock_guard guard(pool().lock);
    return pool().keptBlocks;
}

std::size_t SdlMemory::keptBytes() {
    std::lock_guard guard(pool().lock);
    return pool().keptBytes;
}

} // namespace bq
