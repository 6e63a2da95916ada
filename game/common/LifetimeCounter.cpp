/*
 * Reads, raises and stores one int; the limit is tested before adding, since signed overflow is
 * undefined.
 */
#include "game/common/LifetimeCounter.hpp"

#include <limits>

#include "platform/core/Prefs.hpp"

namespace bq {

int LifetimeCounter::plusOne(int value) { return value == std::numeric_limits<int>::max() ? value : value + 1; }

void LifetimeCounter::increment(Prefs& prefs, const char* key) { prefs.setInt(key, plusOne(prefs.getInt(key, 0))); }

} // namespace bq
