#pragma once
#include <functional>
#include <string>

namespace bq {

/// A remote-configuration service. Its completion handlers run on a worker thread of the
/// service, never on the main thread: they may only do thread-safe work.
class RemoteConfigService {
public:
    enum class DependencyStatus { Available, UnavailableMissing, UnavailableInvalid, UnavailableOther };
    enum class TaskStatus { Completed, Faulted, Canceled };
    enum class LastFetchStatus { Success, Failure, Pending };
    enum class FailureReason { None, Throttled, Error };

    /// The report of the last fetch.
    struct FetchInfo {
        LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
        FailureReason lastFetchFailureReason = FailureReason::None;
        std::string throttledEndTime; // ISO 8601 UTC, when throttled
        std::string fetchTime;        // ISO 8601 UTC of the last successful fetch
        std::string failure;          // what went wrong, for the log
    };

    virtual ~RemoteConfigService() = default;
    virtual void checkDependencies(std::function<void(DependencyStatus)> done) = 0;
    /// Fetches anew unless the values fetched last are younger than `cacheExpirySeconds`.
    virtual void fetch(double cacheExpirySeconds, std::function<void(TaskStatus)> done) = 0;
    [[nodiscard]] virtual FetchInfo info() const = 0;
    /// Makes the values fetched last the ones `getString` reads; false when nothing new was fetched.
    virtual bool activate() = 0;
    /// The active value of that name as text (a JSON object or array as its JSON text); "" when none.
    [[nodiscard]] virtual std::string getString(const std::string& name) const = 0;

    [[nodiscard]] static const char* name(DependencyStatus status);
};

} // namespace bq
