#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace bq {

/// The remotely configured record: adverts, their level thresholds, update prompts and the
/// rating request. Also the wire format: a JSON object whose members are these field names.
struct DataRemote {
    bool canShowAds = false;
    int canShowAdsDie = 0;
    int canShowAdsRetryLoss = 0;
    int canShowAdsRetryPause = 0;
    int canShowAdsHome = 0;
    int canShowAdsCheckPoint = 0;
    int canShowAdsNext = 0;
    std::string appVersionBelow;
    std::string appVersionBelowiOS;
    std::string updateDesBelow;
    std::string updateDesBelowiOS;
    bool isUseForceUpdate = false;
    std::string appVersionNewest;
    std::string appVersionNewestiOS;
    std::string updateDesNewest;
    std::string updateDesNewestiOS;
    bool isSoftForceUpdate = false;
    float dayForDelayShow = 0; // days
    int rateUsSessionCount = 0;
    int rateUsLevelCount = 0;
    bool rateUsIos = false;
    bool rateUsAndroid = false;

    /// A record from a JSON object: a member it does not carry keeps its value in `builtIn` (a
    /// record that leaves out an advert threshold must not make it 0: an advert at every
    /// occasion); members it does not know are named in one warning. Nothing (with the reason in
    /// `problem`) for text that is not JSON, not an object, or holds a member of the wrong type.
    [[nodiscard]] static std::optional<DataRemote> parse(const std::string& text, std::string& problem,
                                                         const DataRemote& builtIn);
    /// The same over the construction defaults.
    [[nodiscard]] static std::optional<DataRemote> parse(const std::string& text, std::string& problem);
    /// Fills the members that `j` has, over the values already there (scene authoring).
    static void fill(const nlohmann::json& j, DataRemote& record);
    [[nodiscard]] nlohmann::json toJson() const;
};

} // namespace bq
