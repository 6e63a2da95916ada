#pragma once
#include <string>

namespace bq {

/// One language the game is translated into: its code (the string table's file name) and its
/// name in its own language, as the language control shows it.
struct Locale {
    std::string code; // "en", "de", ...
    std::string name; // "English", "Deutsch", ...
    bool operator==(const Locale&) const = default;
};

/// The device's language as the platform reports it. Only `Unknown` has a fixed value (42, the
/// platform's "not identified"); the others are ours.
enum class SystemLanguage {
    English = 0,
    German,
    French,
    Spanish,
    Italian,
    Portuguese,
    Russian,
    Turkish,
    Polish,
    Dutch,
    Swedish,
    Ukrainian,
    Greek,
    Czech,
    Japanese,
    Chinese,
    Korean,
    Arabic,
    Unknown = 42,
};

} // namespace bq
