#pragma once
#include <string>

namespace bq {

/// The analytics back end: events by name, with at most one string parameter.
/// Fire and forget: nothing is reported back to the caller.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void logEvent(const std::string& name) = 0;
    virtual void logEvent(const std::string& name, const std::string& parameter, const std::string& value) = 0;
};

} // namespace bq
