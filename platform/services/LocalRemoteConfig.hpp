#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/services/RemoteConfigService.hpp"
#include "platform/services/ServiceSettings.hpp"

namespace bq {

/// The local remote-configuration provider. The values live in one JSON object of values by
/// name, read from a file or fetched (HttpGet) from an http(s) address (certificates are
/// verified), on the provider's own worker thread, with a timeout. The tester's fault switch
/// makes it fail as the real service can.
class LocalRemoteConfig : public RemoteConfigService {
public:
    LocalRemoteConfig(std::string source, ServiceSettings::RemoteFault fault, float timeoutSeconds,
                      std::string remoteKey = "config", bool reachable = true);
    /// Stops the worker; a fetch under way is abandoned at once (its handler never runs).
    ~LocalRemoteConfig() override;

    void checkDependencies(std::function<void(DependencyStatus)> done) override;
    void fetch(double cacheExpirySeconds, std::function<void(TaskStatus)> done) override;
    [[nodiscard]] FetchInfo info() const override;
    bool activate() override;
    [[nodiscard]] std::string getString(const std::string& name) const override;

private:
    void post(std::function<void()> job);
    void work();
    void runFetch(double cacheExpirySeconds, const std::function<void(TaskStatus)>& done);
    /// The source's text, or a failure text in `failure`.
    std::string download(std::string& failure);

    const std::string source_;
    const ServiceSettings::RemoteFault fault_;
    const float timeoutSeconds_;
    const std::string remoteKey_;
    const bool reachable_;

    mutable std::mutex mutex_; // guards what follows, read from both threads
    FetchInfo info_;
    nlohmann::json fetched_;
    nlohmann::json active_ = nlohmann::json::object();
    bool hasFetched_ = false;
    double fetchedAt_ = -1; // steady seconds

    std::mutex jobsMutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

} // namespace bq
