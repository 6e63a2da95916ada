/*
 * Checks that a stored counter starts from 0 when its key is absent and holds at the largest int
 * once it gets there.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/common/LifetimeCounter.hpp"
#include "game/common/PrefsKeys.hpp"
#include "platform/core/Prefs.hpp"

namespace bq {
namespace {

TEST(LifetimeCounter, CountsUpAndStopsAtTheLargestIntInsteadOfWrapping) {
    constexpr int top = std::numeric_limits<int>::max();
    Prefs prefs;
    LifetimeCounter::increment(prefs, PrefsKeys::CloudLandOn);
    EXPECT_EQ(prefs.getInt(PrefsKeys::CloudLandOn), 1) << "an absent counter starts at 0";
    // From one below the top, the first increment reaches the largest int and the second has to
    // leave it there.
    prefs.setInt(PrefsKeys::JumpCount, top - 1);
    LifetimeCounter::increment(prefs, PrefsKeys::JumpCount);
    LifetimeCounter::increment(prefs, PrefsKeys::JumpCount);
    EXPECT_EQ(prefs.getInt(PrefsKeys::JumpCount), top);
    EXPECT_EQ(LifetimeCounter::plusOne(-1), 0);
}

} // namespace
} // namespace bq
