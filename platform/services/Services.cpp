#include "platform/services/Services.hpp"

#include "platform/core/Engine.hpp"
#include "platform/services/LocalAnalytics.hpp"

namespace bq {
namespace {

std::unique_ptr<AnalyticsService>& analyticsSlot() {
    static std::unique_ptr<AnalyticsService> slot;
    return slot;
}

std::filesystem::path dataFile(const char* name) {
    Engine* e = Engine::tryCurrent();
    if (!e || e->config().dataDir.empty()) return {};
    return e->config().dataDir / name;
}

// Providers belong to one engine run: dropped when it shuts down.
class ServicesSystem : public EngineSystem {
public:
    explicit ServicesSystem(Engine&) {}
    ~ServicesSystem() override { Services::reset(); }
    const char* systemName() const override { return "ServicesSystem"; }
};
BQ_SYSTEM(ServicesSystem, 900);

} // namespace

AnalyticsService& Services::analytics() {
    auto& slot = analyticsSlot();
    if (!slot) slot = std::make_unique<LocalAnalytics>(dataFile("analytics.jsonl"));
    return *slot;
}

void Services::setAnalytics(std::unique_ptr<AnalyticsService> provider) { analyticsSlot() = std::move(provider); }

void Services::reset() { analyticsSlot().reset(); }

} // namespace bq
