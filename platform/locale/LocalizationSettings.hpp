#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Signal.hpp"
#include "platform/locale/Locale.hpp"

namespace bq {

/// The game's languages and their string tables.
///
/// `assets/strings/locales.json` lists the locale codes in a fixed order: a position in that list is
/// what the settings save as "langueIndex", so entries are only ever added at the end. A regional
/// variant ("pt-BR") lists only the texts that differ from its language's locale. Each locale's
/// texts are in `assets/strings/<code>.json` as `{"name": "Deutsch", "tables": {"Menu": {"play":
/// "Spielen"}}}`. Tables are read on first use; `initialize` reports completion a frame later, as a
/// platform's asynchronous start-up would, and code that must wait waits for `isInitialized`.
class LocalizationSettings {
public:
    /// Starts the initialisation (idempotent); it completes in a later frame.
    static void initialize();
    [[nodiscard]] static bool isInitialized();
    /// Runs `fn` once the initialisation has completed (at once when it has).
    static void whenInitialized(std::function<void()> fn);

    [[nodiscard]] static const std::vector<Locale>& availableLocales();
    [[nodiscard]] static int indexOf(const std::string& code);
    [[nodiscard]] static const Locale& selectedLocale();
    [[nodiscard]] static int selectedIndex();
    /// Selects a locale of the list; every bound text follows. Unknown codes are refused with a warning.
    static bool setSelectedLocale(const Locale& locale);
    static bool setSelectedLocale(const std::string& code);
    static bool setSelectedIndex(int index);
    /// Raised after the selection changed.
    static Signal<const Locale&>& selectedLocaleChanged();

    /// The device's language (the first preferred one), or `Unknown` when none of ours matches
    /// a known language code.
    [[nodiscard]] static SystemLanguage systemLanguage();
    /// The device's locale code with its region ("pt-BR"), or "" when it reports none.
    [[nodiscard]] static std::string systemLocaleCode();
    /// Tests pin the device language.
    static void setSystemLanguageOverride(std::optional<SystemLanguage> language);
    /// The `--locale` option pins the device's locale code, and with it the language.
    static void setSystemLocaleOverride(const std::string& code);
    /// The available locale for a system language, or nothing: the one of the device's region,
    /// else the language's plain locale, else the first of that language.
    [[nodiscard]] static std::optional<Locale> localeForSystemLanguage(SystemLanguage language);
    /// Language code ("de") to system language; `Unknown` for any other.
    [[nodiscard]] static SystemLanguage languageForCode(const std::string& code);

    /// The text of `key` in `table` for the selected locale. A key missing there falls back to
    /// English, then to "[table/key]" so the gap shows; each missing key is logged once.
    [[nodiscard]] static std::string getString(const std::string& table, const std::string& key);
    [[nodiscard]] static std::string getString(const std::string& localeCode, const std::string& table,
                                               const std::string& key);
    [[nodiscard]] static bool hasString(const std::string& localeCode, const std::string& table,
                                        const std::string& key);

    /// Where the tables live (the assets' strings folder unless set).
    static void setStringsDirectory(std::filesystem::path dir);
    /// Forgets tables, selection and listeners (a new engine, tests).
    static void reset();
    /// Completes a pending initialisation (the locale system calls it each frame).
    static void poll();
};

} // namespace bq
