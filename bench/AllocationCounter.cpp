/*
 * Counts heap use for the benchmarks by replacing both the C allocation functions and operator
 * new. The C functions count and pass on to the C library; operator new keeps its own count and
 * then calls malloc, so one new adds to both totals. The totals only grow, so a caller measures a
 * stretch of code by the difference between two readings.
 */
#include "AllocationCounter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Relaxed order is enough throughout: each total must lose no increment, but it orders no other
// memory.
std::atomic<std::size_t> g_allocations{0};
std::atomic<std::size_t> g_mallocs{0};
} // namespace

// The C library's own entry points, under the names it exports for wrappers like these.
extern "C" {
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t n);
void __libc_free(void* p);

void* malloc(std::size_t n) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
// Each call counts once, even if the block is resized where it stands.
void* realloc(void* p, std::size_t n) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken for exhausted memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single form, which does the counting, so an array counts once.
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace bq::bench {
std::size_t allocations() { return g_allocations.load(std::memory_order_relaxed); }
std::size_t mallocs() { return g_mallocs.load(std::memory_order_relaxed); }
} // namespace bq::bench
