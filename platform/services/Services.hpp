#pragma once
#include <memory>

#include "platform/services/AnalyticsService.hpp"

namespace bq {

/// The online services the game talks to, each behind its interface. Providers are made on
/// first use from the running engine's data directory; tests may install their own.
class Services {
public:
    [[nodiscard]] static AnalyticsService& analytics();
    static void setAnalytics(std::unique_ptr<AnalyticsService> provider);
    /// Drops every provider (the engine shuts down; the next run makes fresh ones).
    static void reset();
};

} // namespace bq
