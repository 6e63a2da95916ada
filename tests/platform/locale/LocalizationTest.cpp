/*
 * Checks the string tables, the choice of locale and the text bindings that follow it.
 * LocalizationSettings is used through static calls, so each test first builds an engine with
 * LocaleSystem and then asks for strings, switches locale or overrides what the device reports. A
 * lookup goes from the locale's own table to a fallback, and ends in a bracketed key when nothing
 * is found. Some tests use the game's real tables, so a changed translation can fail them; the
 * damaged-table test writes its own files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/core/Coroutine.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/locale/LocalizeStringEvent.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiTestSupport.hpp"
#include "support/TestEngine.hpp"

namespace bq {

// The list's order is what a saved "languageIndex" means; the settings' language control needs at
// least seven entries. Every locale translates every English label, and keeps none in English
// except a word that is also its own or a text with no letters.
TEST(Localization, EveryLocaleTranslatesEveryLabelInAFixedOrder) {
    test::TestEngine t({"LocaleSystem"});
    const auto& locales = LocalizationSettings::availableLocales();
    ASSERT_GE(locales.size(), 8u);
    EXPECT_EQ(locales[0].code, "en");
    EXPECT_GE(LocalizationSettings::indexOf("de"), 0);

    // Pairs of locale and text, so a word is excused only where it is listed: "Pause" may stay in
    // German and French, but would be reported in Spanish.
    const std::set<std::pair<std::string, std::string>> sameWord = {
        {"de", "Pause"}, {"de", "Version"}, {"de", "Level {level}"}, {"fr", "Pause"}, {"fr", "Version"},
        {"es", "No"},    {"it", "No"}};
    // The parameter is unsigned char because isalpha is undefined for negative values, which the
    // bytes of UTF-8 letters can be where char is signed.
    const auto hasLetters = [](const std::string& s) {
        return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c); });
    };
    // The English file is the master list: a key found only in another locale's table is not
    // looked at by this test.
    const auto english = SceneFile::readJson(t.engine().asset("strings/en.json"));
    for (const Locale& l : locales) {
        SCOPED_TRACE(l.code);
        EXPECT_NE(l.name, l.code) << "a locale has its own name";
        for (const auto& [table, keys] : english["tables"].items())
            for (const auto& [key, text] : keys.items()) {
                // Asked separately because getString hides a gap: it can return a fallback or the
                // bracketed key, and neither is empty.
                EXPECT_TRUE(LocalizationSettings::hasString(l.code, table, key)) << table << "/" << key;
                const std::string own = LocalizationSettings::getString(l.code, table, key);
                EXPECT_FALSE(own.empty()) << table << "/" << key;
                // A text copied over untranslated passes the checks above, so it is caught by
                // comparing it with the English one.
                if (l.code != "en" && own == text.get<std::string>() && hasLetters(own)) {
                    EXPECT_TRUE(sameWord.contains({l.code, own})) << table << "/" << key << " left in English: " << own;
                }
            }
    }
    // The toasts' English texts are the game's own.
    EXPECT_EQ(LocalizationSettings::getString("en", "Toasts", "rewardFailed"),
              "Rewarded Advert could not be complete, please check your connection");
    EXPECT_EQ(LocalizationSettings::getString("en", "Toasts", "easyModeOn"), "Easy mode activated for this level");
}

// No frame is run in this test, so each text has to change inside the call that sets the
// reference, the locale or the active state.
TEST(Localization, ABindingFollowsALocaleSwitch) {
    test::TestEngine t({"LocaleSystem"});
    Canvas& canvas = test::makeCanvas(t);
    SceneObject& label = test::makeElement(t, canvas.gameObject(), "Play", 0, 0, 200, 80);
    Text& text = label.addComponent<Text>();
    auto& binding = label.addComponent<LocalizeStringEvent>();
    binding.setStringReference({"Menu", "play"});
    EXPECT_EQ(text.text, "Play");

    LocalizationSettings::setSelectedLocale("de");
    EXPECT_EQ(text.text, "Spielen");
    binding.setStringReference({"Menu", "off"});
    EXPECT_EQ(text.text, "AUS") << "rebinding shows the new string in the current locale";

    label.setActive(false);
    // The binding now shows "off". It keeps the German "AUS" through this switch and turns to
    // "NON" only when the label is active again.
    LocalizationSettings::setSelectedLocale("fr");
    EXPECT_EQ(text.text, "AUS") << "an inactive binding does not listen";
    label.setActive(true);
    EXPECT_EQ(text.text, "NON") << "it catches up when enabled";
}

TEST(Localization, InitialisationCompletesInALaterFrame) {
    test::TestEngine t({"LocaleSystem"});
    EXPECT_FALSE(LocalizationSettings::isInitialized());
    int calls = 0;
    // The waiter is kept, not run: calls stays 0 until frames have passed, then becomes 1.
    LocalizationSettings::whenInitialized([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    t.frames(2);
    EXPECT_TRUE(LocalizationSettings::isInitialized());
    EXPECT_EQ(calls, 1);
    // No frame follows this call, so the count can reach 2 only if the callback runs before
    // whenInitialized returns.
    LocalizationSettings::whenInitialized([&] { ++calls; });
    EXPECT_EQ(calls, 2) << "once complete, a waiter runs at once";
}

TEST(Localization, SystemLanguagesMapToLocalesOrAreNotIdentified) {
    test::TestEngine t({"LocaleSystem"});
    // The number itself is pinned, so renumbering the enum fails here.
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
    // Both separators, as in de_AT and pt-BR, are understood and the region does not change the
    // language. Japanese is recognised but has no locale, while xx and C are not even recognised
    // as languages.
    const struct {
        const char* code;
        SystemLanguage language;
        const char* locale; // "" for none of ours
    } cases[] = {
        {"de", SystemLanguage::German, "de"},        {"de_AT", SystemLanguage::German, "de"},
        {"pt-BR", SystemLanguage::Portuguese, "pt"}, {"ja", SystemLanguage::Japanese, ""},
        {"xx", SystemLanguage::Unknown, ""},         {"C", SystemLanguage::Unknown, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(LocalizationSettings::languageForCode(c.code), c.language);
        const auto l = LocalizationSettings::localeForSystemLanguage(c.language);
        // An empty result is turned into "" so that it can be compared with the table.
        EXPECT_EQ(l ? l->code : "", c.locale);
    }
    LocalizationSettings::setSystemLanguageOverride(SystemLanguage::Unknown);
    EXPECT_EQ(LocalizationSettings::systemLanguage(), SystemLanguage::Unknown);
}

TEST(Localization, LocaleOptionPicksTheLocaleForTheRun) {
    {
        // The inner scope ends the first engine before the second one starts, so the two never
        // share the static settings.
        EngineConfig config;
        config.options.set("--locale", "ru");
        test::TestEngine t({"LocaleSystem"}, config);
        EXPECT_EQ(LocalizationSettings::selectedLocale().code, "ru");
        EXPECT_EQ(LocalizationSettings::systemLanguage(), SystemLanguage::Russian);
    }
    // The capture has to exist before the engine, because the bad option is reported while the
    // engine is being built.
    test::LogCapture log;
    EngineConfig bad;
    bad.options.set("--locale", "klingon");
    test::TestEngine t({"LocaleSystem"}, bad);
    EXPECT_TRUE(log.contains("--locale klingon"));
    EXPECT_EQ(LocalizationSettings::selectedLocale().code, "en");
}

TEST(Localization, AMissingKeyShowsAndWarnsOnce) {
    test::TestEngine t({"LocaleSystem"});
    test::LogCapture log;
    EXPECT_EQ(LocalizationSettings::getString("Menu", "noSuchKey"), "[Menu/noSuchKey]");
    EXPECT_EQ(LocalizationSettings::getString("Menu", "noSuchKey"), "[Menu/noSuchKey]");
    // Two lookups of the same key give one warning, so a text fetched again and again does not
    // flood the log.
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    // An index outside the list is refused with false.
    EXPECT_FALSE(LocalizationSettings::setSelectedIndex(99));
}

// A damaged table keeps its locale's place in the list, so the saved positions of the others keep
// their meaning; the error names the file and the place.
TEST(Localization, ADamagedTableKeepsItsPlace) {
    test::TestEngine t({"LocaleSystem"});
    test::writeFile(t.dataDir(), "locales.json", R"({"locales": ["en", "de", "fr"]})");
    test::writeFile(t.dataDir(), "en.json", R"({"name": "English", "tables": {"Menu": {"play": "Play"}}})");
    test::writeFile(t.dataDir(), "de.json", "{\"name\": \"Deutsch\",\n \"tables\": {\"Menu\": {\"play\": }}}");
    // This one is well-formed JSON with a number where a string belongs, so it tests the check of
    // the contents, not the JSON parser.
    test::writeFile(t.dataDir(), "fr.json", R"({"name": "Français", "tables": {"Menu": {"play": 3}}})");
    test::LogCapture log;
    // The files must be written before this call, which reads them and logs their faults into the
    // capture.
    LocalizationSettings::setStringsDirectory(t.dataDir());
    ASSERT_EQ(LocalizationSettings::availableLocales().size(), 3u);
    EXPECT_TRUE(log.contains("de.json")) << "names the file";
    EXPECT_TRUE(log.contains("line 2")) << "and the place";
    EXPECT_TRUE(log.contains("tables.Menu.play must be a string"));
    // The order is en 0, de 1, fr 2. Were the damaged de dropped, fr would slide to 1 and a saved
    // index of 2 would point past the end.
    EXPECT_EQ(LocalizationSettings::indexOf("fr"), 2);
    EXPECT_EQ(LocalizationSettings::getString("de", "Menu", "play"), "Play") << "English stands in";
}

} // namespace bq

namespace bq {

// A regional variant holds only what differs from its language's table; the rest reads from there
// without a warning, and the device's region picks the variant.
TEST(Localization, ARegionalVariantFallsBackToItsLanguage) {
    test::TestEngine t({"LocaleSystem"});
    // Created after the engine, so the count of warnings below covers only the lookups.
    test::LogCapture log;
    EXPECT_EQ(LocalizationSettings::getString("pt-BR", "Menu", "settings"), "Configurações");
    EXPECT_EQ(LocalizationSettings::getString("pt-BR", "Menu", "play"),
              LocalizationSettings::getString("pt", "Menu", "play"));
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
    LocalizationSettings::setSystemLocaleOverride("pt-BR");
    EXPECT_EQ(LocalizationSettings::localeForSystemLanguage(SystemLanguage::Portuguese)->code, "pt-BR");
    // With another region the same language gives plain pt, so the variant is chosen by region and
    // does not replace its language.
    LocalizationSettings::setSystemLocaleOverride("pt-PT");
    EXPECT_EQ(LocalizationSettings::localeForSystemLanguage(SystemLanguage::Portuguese)->code, "pt");
}

} // namespace bq
