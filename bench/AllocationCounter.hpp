#pragma once
#include <cstddef>

namespace bq::bench {
/// Heap allocations made by this process so far (the benchmark binary replaces operator new).
std::size_t allocations();
} // namespace bq::bench
