/*
 * Turns the remote record into JSON and back, with eachMember as the table that reading, the
 * search for unknown names and writing all walk. parse checks the text in stages and stops at the
 * first failure with a reason; fill does the member work through the read overload that matches
 * each field's type. A wrong type travels as an exception local to this file, so a caller of fill
 * from outside should check the same JSON with parse first.
 */
#include "game/services/DataRemote.hpp"

#include "platform/core/JsonText.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/TextPosition.hpp"

namespace bq {
namespace {

using json = nlohmann::json;

// One list of members serves reading and writing, so they cannot drift apart.
template <class Fn> void eachMember(DataRemote& r, Fn&& fn) {
    // The string is the wire name: a field added to the struct is neither read nor written until
    // it has a line here.
    fn("canShowAds", r.canShowAds);
    fn("canShowAdsDie", r.canShowAdsDie);
    fn("canShowAdsRetryLoss", r.canShowAdsRetryLoss);
    fn("canShowAdsRetryPause", r.canShowAdsRetryPause);
    fn("canShowAdsHome", r.canShowAdsHome);
    fn("canShowAdsCheckPoint", r.canShowAdsCheckPoint);
    fn("canShowAdsNext", r.canShowAdsNext);
    fn("appVersionBelow", r.appVersionBelow);
    fn("appVersionBelowiOS", r.appVersionBelowiOS);
    fn("updateDesBelow", r.updateDesBelow);
    fn("updateDesBelowiOS", r.updateDesBelowiOS);
    fn("isUseForceUpdate", r.isUseForceUpdate);
    fn("appVersionNewest", r.appVersionNewest);
    fn("appVersionNewestiOS", r.appVersionNewestiOS);
    fn("updateDesNewest", r.updateDesNewest);
    fn("updateDesNewestiOS", r.updateDesNewestiOS);
    fn("isSoftForceUpdate", r.isSoftForceUpdate);
    fn("dayForDelayShow", r.dayForDelayShow);
    fn("rateUsSessionCount", r.rateUsSessionCount);
    fn("rateUsLevelCount", r.rateUsLevelCount);
    fn("rateUsIos", r.rateUsIos);
    fn("rateUsAndroid", r.rateUsAndroid);
}

struct WrongType {
    std::string member;
    const char* expected;
};

void read(const json& j, const char* name, bool& v) {
    if (!j.is_boolean()) throw WrongType{name, "true or false"};
    v = j.get<bool>();
}
void read(const json& j, const char* name, int& v) {
    // The value is compared as long long before it is narrowed: 3000000000 is refused instead of
    // wrapping. A number written as 2.0 counts as floating point and is refused too.
    if (!j.is_number_integer() || j.get<long long>() < INT32_MIN || j.get<long long>() > INT32_MAX)
        throw WrongType{name, "a whole number"};
    v = j.get<int>();
}
void read(const json& j, const char* name, float& v) {
    // Whole numbers pass as well, so 3 is read as 3.0.
    if (!j.is_number()) throw WrongType{name, "a number"};
    v = j.get<float>();
}
void read(const json& j, const char* name, std::string& v) {
    if (!j.is_string()) throw WrongType{name, "a string"};
    v = j.get<std::string>();
}

} // namespace

void DataRemote::fill(const json& j, DataRemote& record) {
    eachMember(record, [&j](const char* name, auto& field) {
        // A member that is present but null is still found, and read then refuses it as the wrong
        // type. Members listed before a refused one have already been written by then.
        if (const auto it = j.find(name); it != j.end()) read(*it, name, field);
    });
}

std::optional<DataRemote> DataRemote::parse(const std::string& text, std::string& problem, const DataRemote& builtIn) {
    if (text.empty()) {
        problem = "the remote value is empty";
        return std::nullopt;
    }
    json j;
    try {
        j = JsonText::parse(text); // a record nested thousands deep is refused, not walked
    } catch (const JsonTextError& e) {
        problem = e.what();
        return std::nullopt;
    }
    if (!j.is_object()) {
        problem = "expected a JSON object of the record's members";
        return std::nullopt;
    }
    // Work goes on in a copy, so a throw halfway through fill leaves builtIn as it was and the
    // half-filled record is dropped.
    DataRemote record = builtIn;
    try {
        fill(j, record);
    } catch (const WrongType& w) {
        problem = "member \"" + w.member + "\" should be " + w.expected;
        return std::nullopt;
    }
    std::string unknown;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& name = it.key(); // not a structured binding: clang 14 cannot capture one
        bool known = false;
        eachMember(record, [&](const char* member, const auto&) { known = known || name == member; });
        // Builds a quoted list: unknown members a and b give "a", "b".
        if (!known) unknown += (unknown.empty() ? "\"" : ", \"") + name + "\"";
    }
    if (!unknown.empty()) Log::warning("remote record: unknown member ", unknown, " ignored");
    return record;
}

std::optional<DataRemote> DataRemote::parse(const std::string& text, std::string& problem) {
    return parse(text, problem, DataRemote{});
}

json DataRemote::toJson() const {
    json out = json::object();
    // eachMember takes a mutable reference, which a const method cannot give for itself.
    DataRemote copy = *this;
    eachMember(copy, [&out](const char* name, const auto& field) { out[name] = field; });
    return out;
}

} // namespace bq
