/*
 * Reads a table and key from authored JSON in either form and resolves them through
 * LocalizationSettings on each call, so no text is cached here.
 */
#include "platform/locale/LocalizedString.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/JsonFields.hpp"
#include "platform/locale/LocalizationSettings.hpp"

namespace bq {

std::string LocalizedString::getLocalizedString() const {
    if (key.empty()) return {};
    return LocalizationSettings::getString(table, key);
}

void fromJson(const nlohmann::json& j, LocalizedString& out, LoadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        const auto slash = s.find('/');
        // Both parts must be non-empty: "/play" and "Menu/" are refused. The split is at the first
        // slash, so "Menu/a/b" gives the key "a/b".
        if (slash == std::string::npos || slash == 0 || slash + 1 == s.size())
            throw FieldError("expected \"Table/key\", got \"" + s + "\"");
        out = {s.substr(0, slash), s.substr(slash + 1)};
        return;
    }
    // Unlike the short form, this accepts an empty key, which reads as an empty string.
    if (j.is_object() && j.contains("table") && j.contains("key") && j["table"].is_string() && j["key"].is_string()) {
        out = {j["table"].get<std::string>(), j["key"].get<std::string>()};
        return;
    }
    throw FieldError("expected {\"table\": .., \"key\": ..} or \"Table/key\", got " + j.dump());
}

} // namespace bq
