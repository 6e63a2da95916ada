#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Signal.hpp"

namespace bq {

// Handlers may unsubscribe others, clear the signal or raise it again from inside a raise; every
// raise reaches the handlers live when it started, and none runs after it was removed.
TEST(Signal, HandlersChangingTheSignalWhileItIsRaised) {
    Signal<int> signal;
    std::vector<int> heard;
    int second = 0;
    signal.subscribe([&](int v) {
        heard.push_back(v);
        if (v == 1) {
            signal.unsubscribe(second);
            signal.raise(2); // nested: compacting here would shift the outer raise's entries
        }
    });
    second = signal.subscribe([&](int v) { heard.push_back(100 + v); });
    signal.subscribe([&](int v) { heard.push_back(200 + v); });
    signal.raise(1);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 202, 201}));
    EXPECT_EQ(signal.size(), 2u);

    heard.clear();
    signal.subscribe([&](int) { signal.clear(); });
    signal.raise(3);
    EXPECT_EQ(heard, (std::vector<int>{3, 203}));
    EXPECT_EQ(signal.size(), 0u);
    signal.raise(4);
    EXPECT_EQ(heard, (std::vector<int>{3, 203}));
}

} // namespace bq
