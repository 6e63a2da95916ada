// The nesting limit reads strings as the parser does: an escaped quote does not end one.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/JsonText.hpp"

namespace bq {
namespace {

TEST(JsonTextEscape, AnEscapedQuoteKeepsTheBracketsAfterItInsideTheString) {
    const std::string deep(JsonText::kMaxDepth + 50, '[');
    // Brackets after \" are still text.
    const auto doc = JsonText::parse(R"({"s": "say \")" + deep + R"(", "t": 1})");
    EXPECT_EQ(doc["t"], 1);
    EXPECT_EQ(doc["s"].get<std::string>(), "say \"" + deep);

    // An escaped backslash does end the string at the quote after it: what follows is nesting.
    const std::string closing(JsonText::kMaxDepth + 50, ']');
    try {
        (void)JsonText::parse(R"(["\\", )" + deep + closing + "]");
        ADD_FAILURE() << "nesting after an escaped backslash must count";
    } catch (const JsonTextError& e) {
        EXPECT_EQ(e.problem(), "nested more than 100 deep");
    }
}

} // namespace
} // namespace bq
