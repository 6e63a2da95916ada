/*
 * Turns a byte offset into a line and column and prints the pair.
 */
#include "platform/core/TextPosition.hpp"

namespace bq {

// Columns count bytes, and an offset past the end gives the end. In "ab\ncd", byte 4 is 2:2.
TextPosition TextPosition::of(const std::string& text, std::size_t byte) {
    TextPosition p;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

std::string TextPosition::words() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string TextPosition::compact() const { return std::to_string(line) + ":" + std::to_string(column); }

} // namespace bq
