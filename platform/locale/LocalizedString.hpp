#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace bq {

struct LoadContext;

/// A text by table and key, read in the selected locale. Authored as `{"table": "Menu", "key":
/// "play"}` or `"Menu/play"`.
struct LocalizedString {
    std::string table;
    std::string key;

    [[nodiscard]] bool isEmpty() const { return key.empty(); }
    /// The text in the selected locale (with the fallbacks of `LocalizationSettings::getString`).
    [[nodiscard]] std::string getLocalizedString() const;
    bool operator==(const LocalizedString&) const = default;
};

void fromJson(const nlohmann::json& j, LocalizedString& out, LoadContext& ctx);

} // namespace bq
