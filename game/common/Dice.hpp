#pragma once
#include <cstdint>

namespace bq {

/// A small generator of our own for laying out decoration, so a seed gives the same picture on
/// every machine and standard library.
struct Dice {
    std::uint32_t state = 1;

    float next() { // 0..1
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

} // namespace bq
