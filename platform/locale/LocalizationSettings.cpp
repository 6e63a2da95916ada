/*
 * Loads the locale list and its string tables on first use, keeps the selected index and answers
 * text lookups from them. Everything lives in one `State`, where `locales`, `tables` and
 * `selected` share the same index. A lookup goes from the locale to its bare language, then to
 * English, then to a visible placeholder. Initialisation is tracked separately from loading: it
 * only counts frames, and `poll` then runs the waiting callbacks. Device language queries go
 * through the overrides first and SDL second.
 */
#include "platform/locale/LocalizationSettings.hpp"

#include <set>
#include <unordered_map>

#include <SDL.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/Time.hpp"

namespace bq {
namespace {

using Table = std::unordered_map<std::string, std::string>;
using Tables = std::unordered_map<std::string, Table>;

// `selected` must stay a valid index into `locales`, and `tables` must have the same length; code
// that replaces one has to reset the others.
struct State {
    std::optional<std::filesystem::path> dir;
    bool loaded = false;
    std::vector<Locale> locales;
    std::vector<Tables> tables; // by locale index
    int selected = 0;
    bool initStarted = false, initDone = false;
    // The frame in which `initialize` ran; completion needs a later one.
    std::int64_t initFrame = 0;
    std::vector<std::function<void()>> waiting;
    // Entries have the form "de/Menu/play", so the same key can be reported once for each locale.
    std::set<std::string> warned;
    std::optional<SystemLanguage> languageOverride;
    std::optional<std::string> deviceCodeOverride;
    Signal<const Locale&> changed;
};

State& state() {
    static State s;
    return s;
}

// An explicitly set folder wins, then the running engine's assets, then the source tree's assets
// when there is no engine.
std::filesystem::path stringsDir() {
    State& s = state();
    if (s.dir) return *s.dir;
    if (Engine* e = Engine::tryCurrent()) return e->asset("strings");
    return std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "strings";
}

// One locale's file; a damaged file keeps its place in the list with no texts, so the saved
// positions of the other locales keep their meaning.
void loadTables(const std::filesystem::path& file, Locale& locale, Tables& out) {
    try {
        const nlohmann::json j = SceneFile::readJson(file);
        if (!j.is_object()) throw SceneFileError(file.string() + ": expected an object");
        // Read before the tables are checked, so a file with damaged tables still shows its own
        // name in the language list.
        if (j.contains("name") && j["name"].is_string()) locale.name = j["name"].get<std::string>();
        if (!j.contains("tables") || !j["tables"].is_object())
            throw SceneFileError(file.string() + ": \"tables\" must be an object of tables");
        for (const auto& [tableName, table] : j["tables"].items()) {
            if (!table.is_object())
                throw SceneFileError(file.string() + ": tables." + tableName + " must be an object");
            Table& t = out[tableName];
            for (const auto& [key, text] : table.items()) {
                if (!text.is_string())
                    throw SceneFileError(file.string() + ": tables." + tableName + "." + key + " must be a string");
                t[key] = text.get<std::string>();
            }
        }
    } catch (const std::exception& e) {
        Log::error("Localization: ", e.what());
        // One bad entry discards all the texts read from this file, not just its table. Lookups
        // then fall through to the next fallback.
        out.clear();
    }
}

void ensureLoaded() {
    State& s = state();
    if (s.loaded) return;
    // Set before reading, so a missing or damaged file is reported once and not read again at each
    // lookup. `setStringsDirectory` and `reset` allow another load.
    s.loaded = true;
    const std::filesystem::path dir = stringsDir();
    const std::filesystem::path listFile = dir / "locales.json";
    try {
        const nlohmann::json j = SceneFile::readJson(listFile);
        if (!j.is_object() || !j.contains("locales") || !j["locales"].is_array())
            throw SceneFileError(listFile.string() + ": expected {\"locales\": [\"en\", ...]}");
        for (std::size_t i = 0; i < j["locales"].size(); ++i) {
            const auto& code = j["locales"][i];
            if (!code.is_string())
                throw SceneFileError(listFile.string() + ": locales[" + std::to_string(i) + "] must be a code");
            // The code stands in for the name until the locale's own file supplies one.
            s.locales.push_back({code.get<std::string>(), code.get<std::string>()});
        }
    } catch (const std::exception& e) {
        Log::error("Localization: ", e.what());
        // Entries before the bad one may already be in the list; a half-read list is dropped as a
        // whole.
        s.locales.clear();
    }
    // Guarantees at least one locale, so index 0 is valid and a modulo by the list's size is
    // defined.
    if (s.locales.empty()) s.locales.push_back({"en", "English"});
    s.tables.resize(s.locales.size());
    for (std::size_t i = 0; i < s.locales.size(); ++i)
        loadTables(dir / (s.locales[i].code + ".json"), s.locales[i], s.tables[i]);
}

// Returns a pointer into the loaded tables, good only until they are replaced. The range check
// also takes the -1 that `indexOf` gives for an unknown code. It loads nothing itself: callers get
// the index from `indexOf`, which does.
const std::string* lookupAt(int index, const std::string& table, const std::string& key) {
    State& s = state();
    if (index < 0 || index >= static_cast<int>(s.tables.size())) return nullptr;
    auto t = s.tables[index].find(table);
    if (t == s.tables[index].end()) return nullptr;
    auto k = t->second.find(key);
    return k == t->second.end() ? nullptr : &k->second;
}

// "pt-BR" and "pt_BR" give "pt". Without a separator the search yields npos and the whole code
// comes back.
std::string bareLanguage(const std::string& code) { return code.substr(0, code.find_first_of("-_")); }

// A regional variant ("pt-BR") holds only the texts that differ from its language's locale ("pt").
const std::string* lookup(const std::string& code, const std::string& table, const std::string& key) {
    if (const std::string* own = lookupAt(LocalizationSettings::indexOf(code), table, key)) return own;
    const std::string language = bareLanguage(code);
    // A code without a region has already been searched, so there is no second step.
    if (language == code) return nullptr;
    return lookupAt(LocalizationSettings::indexOf(language), table, key);
}

} // namespace

void LocalizationSettings::initialize() {
    State& s = state();
    if (s.initStarted) return;
    ensureLoaded();
    s.initStarted = true;
    s.initFrame = Time::frameCount();
}

bool LocalizationSettings::isInitialized() {
    State& s = state();
    if (!s.initStarted) return false;
    // The query itself completes the initialisation: started in frame 10, it is false throughout
    // frame 10 and true from frame 11 on. Once set, `initDone` no longer depends on the frame
    // count.
    if (!s.initDone && Time::frameCount() > s.initFrame) s.initDone = true;
    return s.initDone;
}

void LocalizationSettings::whenInitialized(std::function<void()> fn) {
    if (isInitialized()) return fn();
    // Waiting also starts the initialisation, so a caller need not have called `initialize` first.
    initialize();
    state().waiting.push_back(std::move(fn));
}

void LocalizationSettings::poll() {
    if (!isInitialized()) return;
    // The list is taken out before the calls, so each callback runs once and may change the shared
    // state without disturbing this loop.
    auto waiting = std::move(state().waiting);
    state().waiting.clear();
    for (auto& fn : waiting)
        fn();
}

const std::vector<Locale>& LocalizationSettings::availableLocales() {
    ensureLoaded();
    return state().locales;
}

int LocalizationSettings::indexOf(const std::string& code) {
    const auto& list = availableLocales();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].code == code) return static_cast<int>(i);
    return -1;
}

// The index needs no check here: `setSelectedIndex` accepts only valid ones and a new strings
// folder sets it back to 0. The reference lasts until the list is cleared.
const Locale& LocalizationSettings::selectedLocale() { return availableLocales()[state().selected]; }
int LocalizationSettings::selectedIndex() {
    ensureLoaded();
    return state().selected;
}

bool LocalizationSettings::setSelectedIndex(int index) {
    const auto& list = availableLocales();
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Log::warning("Localization: there is no locale at index ", index, " (", list.size(), " available)");
        return false;
    }
    State& s = state();
    // Selecting the current locale succeeds without raising the signal, so listeners do no
    // needless work.
    if (s.selected == index) return true;
    // Stored before the signal is raised, so listeners that ask for a text already get the new
    // locale's.
    s.selected = index;
    // A copy: a listener may select again.
    const Locale now = list[index];
    s.changed.raise(now);
    return true;
}

bool LocalizationSettings::setSelectedLocale(const std::string& code) {
    // The match is exact: "pt" does not select "pt-BR". The fallback to a bare language applies to
    // texts, not to selection.
    const int i = indexOf(code);
    if (i < 0) {
        Log::warning("Localization: no locale \"", code, "\"");
        return false;
    }
    return setSelectedIndex(i);
}

// Only the code counts; the name may differ from the listed one.
bool LocalizationSettings::setSelectedLocale(const Locale& locale) { return setSelectedLocale(locale.code); }

Signal<const Locale&>& LocalizationSettings::selectedLocaleChanged() { return state().changed; }

SystemLanguage LocalizationSettings::languageForCode(const std::string& code) {
    static const std::pair<const char*, SystemLanguage> codes[] = {
        {"en", SystemLanguage::English}, {"de", SystemLanguage::German},  {"fr", SystemLanguage::French},
        {"es", SystemLanguage::Spanish}, {"it", SystemLanguage::Italian}, {"pt", SystemLanguage::Portuguese},
        {"ru", SystemLanguage::Russian}, {"tr", SystemLanguage::Turkish}, {"pl", SystemLanguage::Polish},
        {"nl", SystemLanguage::Dutch},   {"sv", SystemLanguage::Swedish}, {"uk", SystemLanguage::Ukrainian},
        {"el", SystemLanguage::Greek},   {"cs", SystemLanguage::Czech},   {"ja", SystemLanguage::Japanese},
        {"zh", SystemLanguage::Chinese}, {"ko", SystemLanguage::Korean},  {"ar", SystemLanguage::Arabic},
    };
    // The region is cut off first, so "zh_TW" is looked up as "zh" and gives Chinese. The
    // comparison is case-sensitive.
    const std::string lang = code.substr(0, code.find_first_of("-_"));
    for (const auto& [c, l] : codes)
        if (lang == c) return l;
    return SystemLanguage::Unknown;
}

SystemLanguage LocalizationSettings::systemLanguage() {
    if (state().languageOverride) return *state().languageOverride;
    return languageForCode(systemLocaleCode());
}

std::string LocalizationSettings::systemLocaleCode() {
    if (state().deviceCodeOverride) return *state().deviceCodeOverride;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string code;
    // SDL may return null, and its list ends with an entry whose language is null. The country is
    // optional: "pt" with "BR" gives "pt-BR", "pt" alone stays "pt".
    if (locales && locales[0].language) {
        code = locales[0].language;
        if (locales[0].country) code += std::string("-") + locales[0].country;
    }
    // The strings belong to SDL's single allocation and have been copied by now. `SDL_free`
    // accepts null.
    SDL_free(locales);
    return code;
}

void LocalizationSettings::setSystemLanguageOverride(std::optional<SystemLanguage> language) {
    state().languageOverride = language;
    // Drops a code pinned earlier, which could belong to another language. Passing nothing returns
    // both queries to the device.
    state().deviceCodeOverride.reset();
}

void LocalizationSettings::setSystemLocaleOverride(const std::string& code) {
    state().languageOverride = languageForCode(code);
    state().deviceCodeOverride = code;
}

std::optional<Locale> LocalizationSettings::localeForSystemLanguage(SystemLanguage language) {
    if (language == SystemLanguage::Unknown) return std::nullopt;
    const auto& list = availableLocales();
    // The device's own region first ("pt-BR"), then the language's plain locale ("pt"), then any
    // locale of the language.
    const std::string device = systemLocaleCode();
    // The device's code helps only if it is of the requested language. Asked for French on a
    // "de-DE" device, this step is skipped and the list is searched instead.
    if (languageForCode(device) == language)
        for (const std::string& code : {device, bareLanguage(device)})
            if (const int i = indexOf(code); i >= 0) return list[i];
    for (const Locale& l : list)
        if (languageForCode(l.code) == language && bareLanguage(l.code) == l.code) return l;
    // Reached when the list has only regional variants: a "pt-PT" device with just "pt-BR" listed
    // gets "pt-BR".
    for (const Locale& l : list)
        if (languageForCode(l.code) == language) return l;
    return std::nullopt;
}

bool LocalizationSettings::hasString(const std::string& localeCode, const std::string& table, const std::string& key) {
    // Counts a text found in the bare language's locale, but not the English fallback of
    // `getString`.
    return lookup(localeCode, table, key) != nullptr;
}

std::string LocalizationSettings::getString(const std::string& table, const std::string& key) {
    ensureLoaded();
    return getString(selectedLocale().code, table, key);
}

std::string LocalizationSettings::getString(const std::string& localeCode, const std::string& table,
                                            const std::string& key) {
    ensureLoaded();
    if (const std::string* s = lookup(localeCode, table, key)) return *s;
    State& st = state();
    // `insert` reports true only for a new entry, which limits the warning to the first miss. It
    // is logged even when English can fill the gap.
    if (st.warned.insert(localeCode + "/" + table + "/" + key).second)
        Log::warning("Localization: no text for ", table, "/", key, " in ", localeCode, ".json");
    if (const std::string* en = lookupAt(indexOf("en"), table, key)) return *en;
    return "[" + table + "/" + key + "]";
}

void LocalizationSettings::setStringsDirectory(std::filesystem::path dir) {
    State& s = state();
    s.dir = std::move(dir);
    // Nothing is read here; the next access loads from the new folder. References to the old
    // locales end with the clearing, and the selection returns to index 0 without raising the
    // signal.
    s.loaded = false;
    s.locales.clear();
    s.tables.clear();
    s.selected = 0;
}

void LocalizationSettings::reset() {
    State& s = state();
    s.changed.clear();
    // Also drops the folder, both device overrides and the callbacks still waiting, which are not
    // run.
    s = State{};
}

} // namespace bq
