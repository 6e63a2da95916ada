/*
 * Checks the limits of JSON parsing and the wording of its errors. Depth is probed at the limit,
 * just past it and far past it, and the reported position is compared with one counted by hand.
 */
#include <gtest/gtest.h>

#include "platform/core/JsonText.hpp"

namespace bq {
namespace {

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonText, NestingPastTheLimitIsAnErrorWithItsPlace) {
    EXPECT_NO_THROW((void)JsonText::parse(nested(JsonText::kMaxDepth)));
    for (const int depth : {JsonText::kMaxDepth + 1, 5000, 200000}) {
        SCOPED_TRACE(depth);
        try {
            (void)JsonText::parse("{\n  \"a\": " + nested(depth) + "\n}");
            FAIL() << "accepted";
        } catch (const JsonTextError& e) {
            EXPECT_EQ(e.problem(), "nested more than 100 deep");
            ASSERT_TRUE(e.position());
            // The object is the first level, so the 100th bracket is one too many.
            EXPECT_EQ(e.position()->words(), "line 2, column " + std::to_string(7 + JsonText::kMaxDepth));
        }
    }
}

TEST(JsonText, BracketsInsideStringsAreText) {
    const std::string text = R"({"s": ")" + std::string(500, '[') + R"(\"{{{", "t": [1]})";
    // The escaped quote must not end the string, or the braces after it would count as nesting.
    const auto doc = JsonText::parse(text);
    EXPECT_EQ(doc["t"][0], 1);
}

TEST(JsonText, SyntaxErrorsAndHugeNumbersSayWhat) {
    try {
        (void)JsonText::parse("{\n  \"a\": ,\n}");
        FAIL();
    } catch (const JsonTextError& e) {
        EXPECT_STREQ(e.what(), "not valid JSON at line 2, column 8");
    }
    // 1e400 is well-formed but larger than a double can hold.
    EXPECT_THROW((void)JsonText::parse("[1e400]"), JsonTextError);
}

} // namespace
} // namespace bq
