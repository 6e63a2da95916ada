#pragma once
#include <cstddef>
#include <string>

namespace bq {

/// Where a byte offset falls in a text, counted from 1, for messages about bad files.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;

    [[nodiscard]] static TextPosition of(const std::string& text, std::size_t byte);
    /// "line 3, column 14"
    [[nodiscard]] std::string words() const;
    /// "3:14"
    [[nodiscard]] std::string compact() const;
};

} // namespace bq
