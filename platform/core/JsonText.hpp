#pragma once
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/TextPosition.hpp"

namespace bq {

/// JSON text that cannot be used: `what()` says why and where ("not valid JSON at line 3, column 14");
/// the loader puts its file in front.
class JsonTextError : public std::runtime_error {
public:
    JsonTextError(const std::string& problem, std::optional<TextPosition> at);
    [[nodiscard]] const std::string& problem() const { return problem_; }
    [[nodiscard]] const std::optional<TextPosition>& position() const { return position_; }

private:
    std::string problem_;
    std::optional<TextPosition> position_;
};

/// The one way loaders parse JSON text. Nesting is limited before the parser sees the text: a value
/// nested a few thousand deep would overflow the stack where it is printed, copied or walked.
class JsonText {
public:
    static constexpr int kMaxDepth = 100;

    /// Throws `JsonTextError` for a syntax error, a number out of range or nesting past `kMaxDepth`.
    [[nodiscard]] static nlohmann::json parse(const std::string& text);
};

} // namespace bq
