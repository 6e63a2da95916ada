#pragma once
#include <cstddef>

namespace bq::bench {
/// Heap allocations made by this process so far (the benchmark binary replaces operator new).
std::size_t allocations();
/// Every malloc, calloc and realloc of the process so far, the libraries' own included (the
/// benchmark binary stands in front of the C library's).
std::size_t mallocs();
} // namespace bq::bench
