#pragma once
#include <string>

namespace bq {

/// The one way the game reports events to analytics: a log line, then the service.
class AnalyticMgr {
public:
    static void LogEvent(const std::string& eventName);
    /// Logs `eventName-Level_name-value` and sends the parameter "Level_name".
    static void LogLevelEvent(const std::string& eventName, const std::string& paramaterValue);
    /// Logs `eventName-Level_Time-value` and sends the parameter "Level_Time".
    static void LogLevelTime(const std::string& eventName, const std::string& paramaterValue);
    /// Sends without a log line.
    static void LogEventParam(const std::string& eventName, const std::string& paramaterName,
                              const std::string& paramaterValue);
};

} // namespace bq
