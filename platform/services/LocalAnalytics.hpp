#pragma once
#include <filesystem>
#include <fstream>

#include "platform/services/AnalyticsService.hpp"

namespace bq {

/// The local analytics provider: one JSON line per event in `analytics.jsonl`
/// (`{"time": unscaled seconds, "wallTime": ISO 8601 UTC, "name": .., "parameter": {name: value}}`).
class LocalAnalytics : public AnalyticsService {
public:
    /// An empty path keeps events nowhere (a run without a data directory).
    explicit LocalAnalytics(const std::filesystem::path& file);
    void logEvent(const std::string& name) override;
    void logEvent(const std::string& name, const std::string& parameter, const std::string& value) override;

private:
    void write(const std::string& name, const std::string* parameter, const std::string* value);
    std::ofstream out_;
};

} // namespace bq
