/*
 * Parses JSON text in two passes: a scan that measures bracket depth, then the library's parser.
 * The scan must come first, since it is what keeps deeply nested text away from the parser.
 * Failures of either pass leave as JsonTextError, with a position where one is known.
 */
#include "platform/core/JsonText.hpp"

namespace bq {
namespace {

std::string describe(const std::string& problem, const std::optional<TextPosition>& at) {
    return at ? problem + " at " + at->words() : problem;
}

// The byte where nesting first passes the limit, if it does; brackets inside strings do not count.
std::optional<std::size_t> tooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            // With the limit at 100, the 100th open bracket passes and the 101st is reported.
            if (++depth > JsonText::kMaxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

} // namespace

JsonTextError::JsonTextError(const std::string& problem, std::optional<TextPosition> at)
    : std::runtime_error(describe(problem, at)), problem_(problem), position_(at) {}

nlohmann::json JsonText::parse(const std::string& text) {
    if (const auto at = tooDeep(text))
        throw JsonTextError("nested more than " + std::to_string(kMaxDepth) + " deep", TextPosition::of(text, *at));
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library counts bytes from 1 and TextPosition takes an offset from 0.
        throw JsonTextError("not valid JSON", TextPosition::of(text, e.byte > 0 ? e.byte - 1 : 0));
    } catch (const nlohmann::json::exception& e) { // a number out of range, say
        throw JsonTextError(std::string("not valid JSON: ") + e.what(), std::nullopt);
    }
}

} // namespace bq
