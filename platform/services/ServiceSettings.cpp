/*
 * Builds the settings of the local services in three layers, where a later one wins: the defaults
 * of the struct, a JSON file, then the command-line switches. load drives this. readFile fills a
 * copy through small typed readers, which throw BadSetting on a wrong value, and a single fault
 * discards the whole file. The tables of accepted words serve both the file and the switches, so
 * the two take the same spelling. An absent key is not a fault.
 */
#include "platform/services/ServiceSettings.hpp"

#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/CommandLine.hpp"
#include "platform/core/JsonText.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/TextPosition.hpp"

namespace bq {
namespace {

using json = nlohmann::json;

// One accepted word and its enum value. Tables of these need static storage, since the validators
// made by oneOf keep a reference to them.
template <class E> struct Choice {
    const char* name;
    E value;
};

constexpr Choice<ServiceSettings::SignIn> kSignIn[] = {{"ok", ServiceSettings::SignIn::Ok},
                                                       {"declined", ServiceSettings::SignIn::Declined},
                                                       {"fail", ServiceSettings::SignIn::Fail},
                                                       {"silent", ServiceSettings::SignIn::Silent}};
constexpr Choice<ServiceSettings::Ads> kAds[] = {{"fill", ServiceSettings::Ads::Fill},
                                                 {"no-fill", ServiceSettings::Ads::NoFill},
                                                 {"show-fail", ServiceSettings::Ads::ShowFail},
                                                 {"close-early", ServiceSettings::Ads::CloseEarly},
                                                 {"off", ServiceSettings::Ads::Off}};
constexpr Choice<ServiceSettings::RemoteFault> kFaults[] = {
    {"none", ServiceSettings::RemoteFault::None},       {"missing", ServiceSettings::RemoteFault::Missing},
    {"invalid", ServiceSettings::RemoteFault::Invalid}, {"throttled", ServiceSettings::RemoteFault::Throttled},
    {"pending", ServiceSettings::RemoteFault::Pending}, {"dependency", ServiceSettings::RemoteFault::Dependency}};

// The match is exact and case-sensitive: "no-fill" gives NoFill, while "No-Fill" gives nullopt.
template <class E, std::size_t N> std::optional<E> pick(const Choice<E> (&choices)[N], const std::string& v) {
    for (const auto& c : choices)
        if (v == c.name) return c.value;
    return std::nullopt;
}

// Joins the words for an error message: kSignIn gives "ok, declined, fail, silent". The separator
// goes before each word but the first, so none trails.
template <class E, std::size_t N> std::string names(const Choice<E> (&choices)[N]) {
    std::string out;
    for (const auto& c : choices)
        out += (out.empty() ? "" : ", ") + std::string(c.name);
    return out;
}

// Makes the validator of a switch: nullopt accepts the value, a string tells what was expected.
// The lambda outlives this call and holds the table by reference, which works because the tables
// last as long as the program.
template <class E, std::size_t N> auto oneOf(const Choice<E> (&choices)[N]) {
    return [&choices](const std::string& v) -> std::optional<std::string> {
        if (pick(choices, v)) return std::nullopt;
        return "expected one of " + names(choices);
    };
}

// A bad settings file is reported once with its place; what was read before the fault stays.
struct BadSetting {
    std::string where;
    std::string what;
};

// The fallback is for a missing key only. A key that is present must hold a string, so null or a
// number throws, and an empty string counts as given and replaces the fallback.
std::string text(const json& doc, const char* key, const std::string& fallback) {
    if (!doc.contains(key)) return fallback;
    if (!doc[key].is_string()) throw BadSetting{key, "should be a string"};
    return doc[key].get<std::string>();
}

// A missing key gives an empty map. The place in an error joins both names, so a number stored as
// "help" under "links" is reported as "links.help".
std::map<std::string, std::string> table(const json& doc, const char* key) {
    std::map<std::string, std::string> out;
    if (!doc.contains(key)) return out;
    if (!doc[key].is_object()) throw BadSetting{key, "should be an object of names and addresses"};
    for (const auto& [name, value] : doc[key].items()) {
        if (!value.is_string()) throw BadSetting{std::string(key) + "." + name, "should be a string"};
        out[name] = value.get<std::string>();
    }
    return out;
}

// Unlike table, this refuses empty identifiers. A key whose object is empty gets no entry, since
// out[key] is made only when an identifier is stored.
std::map<std::string, std::map<std::string, std::string>> achievementTable(const json& doc) {
    std::map<std::string, std::map<std::string, std::string>> out;
    if (!doc.contains("achievements")) return out;
    if (!doc["achievements"].is_object())
        throw BadSetting{"achievements", "should be an object of keys and their identifiers"};
    for (const auto& [key, ids] : doc["achievements"].items()) {
        if (!ids.is_object())
            throw BadSetting{"achievements." + key, "should be an object of platforms and identifiers"};
        for (const auto& [platform, id] : ids.items()) {
            if (!id.is_string() || id.get<std::string>().empty())
                throw BadSetting{"achievements." + key + "." + platform, "should be a non-empty string"};
            out[key][platform] = id.get<std::string>();
        }
    }
    return out;
}

// The fallback covers only a missing key. An unknown word throws with the list of accepted ones,
// so a misspelling is reported instead of quietly becoming the default.
template <class E, std::size_t N>
E choice(const json& doc, const char* key, const Choice<E> (&choices)[N], E fallback) {
    if (!doc.contains(key)) return fallback;
    if (!doc[key].is_string()) throw BadSetting{key, "should be a string"};
    if (auto v = pick(choices, doc[key].get<std::string>())) return *v;
    throw BadSetting{key, "should be one of " + names(choices)};
}

// s changes only by the assignment at the end. A file that cannot be opened, does not parse or is
// not an object is logged and leaves s as it came.
void readFile(ServiceSettings& s, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("service settings ", file.string(), ": cannot be read; using the built-in settings");
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string content = buffer.str();
    json doc;
    try {
        doc = JsonText::parse(content);
    } catch (const JsonTextError& e) {
        Log::error("service settings ", file.string(), ": ", e.what(), "; using the built-in settings");
        return;
    }
    if (!doc.is_object()) {
        Log::error("service settings ", file.string(), ": expected a JSON object; using the built-in settings");
        return;
    }
    // Values go into a copy, so a fault found late cannot leave half a file applied: with a good
    // "storeUrl" and a bad "ads", the new store address is dropped as well.
    ServiceSettings read = s;
    try {
        if (doc.contains("adUnits")) {
            const json& units = doc["adUnits"];
            if (!units.is_object()) throw BadSetting{"adUnits", "should be an object"};
            // Each identifier falls back on its own, so a file may replace just one of the six.
            read.androidBannerId = text(units, "androidBanner", read.androidBannerId);
            read.androidInterstitialId = text(units, "androidInterstitial", read.androidInterstitialId);
            read.androidRewardId = text(units, "androidRewarded", read.androidRewardId);
            read.iosBannerId = text(units, "iosBanner", read.iosBannerId);
            read.iosInterstitialId = text(units, "iosInterstitial", read.iosInterstitialId);
            read.iosRewardId = text(units, "iosRewarded", read.iosRewardId);
        }
        read.remoteKey = text(doc, "remoteKey", read.remoteKey);
        read.remoteSource = text(doc, "remote", read.remoteSource);
        read.remoteFault = choice(doc, "remoteFault", kFaults, read.remoteFault);
        if (doc.contains("remoteTimeoutSeconds")) {
            const json& t = doc["remoteTimeoutSeconds"];
            // The type is tested first because get<double> on a string throws the JSON library's
            // own exception, which the handler below does not catch. 0.5 and 600 pass; 0 and 600.1
            // are refused.
            if (!t.is_number() || t.get<double>() <= 0 || t.get<double>() > 600)
                throw BadSetting{"remoteTimeoutSeconds", "should be a number of seconds above 0, at most 600"};
            read.remoteTimeoutSeconds = t.get<float>();
        }
        read.storeUrl = text(doc, "storeUrl", read.storeUrl);
        // The three tables replace those in the copy whole and are not merged with them; an absent
        // key leaves an empty table.
        read.links = table(doc, "links");
        read.social = table(doc, "social");
        read.achievementIds = achievementTable(doc);
        if (doc.contains("offline")) {
            if (!doc["offline"].is_boolean()) throw BadSetting{"offline", "should be true or false"};
            read.offline = doc["offline"].get<bool>();
        }
        read.signIn = choice(doc, "signIn", kSignIn, read.signIn);
        read.ads = choice(doc, "ads", kAds, read.ads);
        read.cloudDir = text(doc, "cloudDir", read.cloudDir.string());
    } catch (const BadSetting& bad) {
        Log::error("service settings ", file.string(), ": \"", bad.where, "\" ", bad.what,
                   "; using the built-in settings");
        return;
    }
    s = std::move(read);
}

} // namespace

BQ_OPTION("--offline", "", "start with no network connection (no adverts, remote record or social start-up)");
BQ_OPTION("--sign-in", "ok|declined|fail|silent", "how the cloud game services answer the sign-in", oneOf(kSignIn));
BQ_OPTION("--ads", "fill|no-fill|show-fail|close-early|off", "how the house advert network behaves", oneOf(kAds));
BQ_OPTION("--remote", "FILE|URL", "read the remote configuration from a JSON file or an http(s) address");
BQ_OPTION("--remote-fault", "none|missing|invalid|throttled|pending|dependency",
          "make the remote configuration fail in one way", oneOf(kFaults));
BQ_OPTION("--cloud-dir", "DIR", "keep the cloud game services' data in DIR (default: cloud/ in the data directory)");
BQ_OPTION("--push-message", "FILE", "deliver the push message in FILE (JSON) a few seconds after start");

ServiceSettings ServiceSettings::load(const std::filesystem::path& file, const Options& options,
                                      const std::filesystem::path& assetsDir) {
    ServiceSettings s;
    // An empty path means that no file is wanted: nothing is read and no error is logged.
    if (!file.empty()) readFile(s, file);
    // Only a relative path is put under assetsDir: "remote.json" becomes a file in that directory,
    // while anything containing "://" is taken as an address and kept. This comes before the
    // switches, so a relative path given with --remote stays as typed.
    if (!s.remoteSource.empty() && s.remoteSource.find("://") == std::string::npos &&
        std::filesystem::path(s.remoteSource).is_relative())
        s.remoteSource = (assetsDir / s.remoteSource).string();

    // The switch can only turn offline on; a file that sets it to true is not undone from the
    // command line.
    if (options.has("--offline")) s.offline = true;
    // pick's result is dereferenced without a test here and for --ads and --remote-fault. That
    // relies on the oneOf validator given at registration having refused every other word before
    // load runs.
    if (options.has("--sign-in")) s.signIn = *pick(kSignIn, options.value("--sign-in"));
    if (options.has("--ads")) s.ads = *pick(kAds, options.value("--ads"));
    if (options.has("--remote")) s.remoteSource = options.value("--remote");
    if (options.has("--remote-fault")) s.remoteFault = *pick(kFaults, options.value("--remote-fault"));
    if (options.has("--cloud-dir")) s.cloudDir = options.value("--cloud-dir");
    if (options.has("--push-message")) s.pushMessageFile = options.value("--push-message");
    return s;
}

} // namespace bq
