/*
 * Sends named events to the analytics service, each with at most one string parameter. A check
 * that comes first in each method drops the event while a demonstration runs, so a dropped event
 * leaves no log line either. Nothing is kept between calls, so they need no order.
 */
#include "game/services/AnalyticMgr.hpp"

#include "game/ui/Demonstration.hpp"
#include "platform/core/Log.hpp"
#include "platform/services/Services.hpp"

namespace bq {

// A demonstration is the game playing, so none of it is the player's to count.
void AnalyticMgr::LogEvent(const std::string& eventName) {
    if (Demonstration::running()) return;
    Log::info(eventName);
    Services::analytics().logEvent(eventName);
}

void AnalyticMgr::LogLevelEvent(const std::string& eventName, const std::string& paramaterValue) {
    if (Demonstration::running()) return;
    // The log joins the three parts into one string, so "win" with "Level3" reads
    // win-Level_name-Level3, while the service gets them as separate arguments.
    Log::info(eventName + "-Level_name-" + paramaterValue);
    Services::analytics().logEvent(eventName, "Level_name", paramaterValue);
}

void AnalyticMgr::LogLevelTime(const std::string& eventName, const std::string& paramaterValue) {
    if (Demonstration::running()) return;
    Log::info(eventName + "-Level_Time-" + paramaterValue);
    Services::analytics().logEvent(eventName, "Level_Time", paramaterValue);
}

void AnalyticMgr::LogEventParam(const std::string& eventName, const std::string& paramaterName,
                                const std::string& paramaterValue) {
    if (Demonstration::running()) return;
    Services::analytics().logEvent(eventName, paramaterName, paramaterValue);
}

} // namespace bq
