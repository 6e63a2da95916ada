/*
 * Forwards game events to the analytics service, with the log line written first where there is
 * one, so the log shows an event even if sending it fails.
 */
#include "game/services/AnalyticMgr.hpp"

#include "platform/core/Log.hpp"
#include "platform/services/Services.hpp"

namespace bq {

void AnalyticMgr::LogEvent(const std::string& eventName) {
    Log::info(eventName);
    Services::analytics().logEvent(eventName);
}

// The event "Win" with the value "12" is logged as "Win-Level_name-12", but the service gets name,
// parameter and value separately.
void AnalyticMgr::LogLevelEvent(const std::string& eventName, const std::string& paramaterValue) {
    Log::info(eventName + "-Level_name-" + paramaterValue);
    Services::analytics().logEvent(eventName, "Level_name", paramaterValue);
}

void AnalyticMgr::LogLevelTime(const std::string& eventName, const std::string& paramaterValue) {
    Log::info(eventName + "-Level_Time-" + paramaterValue);
    Services::analytics().logEvent(eventName, "Level_Time", paramaterValue);
}

void AnalyticMgr::LogEventParam(const std::string& eventName, const std::string& paramaterName,
                                const std::string& paramaterValue) {
    Services::analytics().logEvent(eventName, paramaterName, paramaterValue);
}

} // namespace bq
