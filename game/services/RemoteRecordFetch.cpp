/*
 * Fetches a text from the remote configuration service, parses it into a record and leaves that
 * record for the main thread. Control runs through callbacks: begin asks for the dependency check,
 * which leads to FetchDataAsync, FetchComplete and GetData, and take later collects the result.
 * Each callback holds a shared pointer to the same state, so that state lives until the last of
 * them is done. Nothing here retries: a step that fails logs and ends the chain.
 */
#include "game/services/RemoteRecordFetch.hpp"

#include "platform/core/Log.hpp"
#include "platform/services/RemoteConfigService.hpp"

namespace bq {

RemoteRecordFetch::RemoteRecordFetch(std::string remoteKey, DataRemote builtIn) : shared_(std::make_shared<Shared>()) {
    shared_->remoteKey = std::move(remoteKey);
    shared_->builtIn = std::move(builtIn);
}

// The callbacks hold the service by reference, so it must outlive any of them still to run.
void RemoteRecordFetch::begin(RemoteConfigService& service, std::function<void()> onFetched) {
    // Stored before the check is asked for, because the callbacks read it without taking the lock.
    shared_->onFetched = std::move(onFetched);
    // The handlers hold the shared state, not this object: they may outlive the component.
    service.checkDependencies([&service, shared = shared_](RemoteConfigService::DependencyStatus status) {
        if (status == RemoteConfigService::DependencyStatus::Available)
            FetchDataAsync(service, shared);
        else
            Log::error("Could not resolve all remote configuration dependencies: ", RemoteConfigService::name(status));
    });
}

void RemoteRecordFetch::FetchDataAsync(RemoteConfigService& service, const std::shared_ptr<Shared>& shared) {
    Log::debug("Fetching data...");
    service.fetch(0.0, [&service, shared](RemoteConfigService::TaskStatus status) {
        FetchComplete(service, shared, static_cast<int>(status));
    });
}

void RemoteRecordFetch::FetchComplete(RemoteConfigService& service, const std::shared_ptr<Shared>& shared, int status) {
    using Task = RemoteConfigService::TaskStatus;
    // No case returns: whatever the task's status, the service's last-fetch info below decides
    // whether data is activated and read.
    switch (static_cast<Task>(status)) {
    case Task::Canceled:
        Log::info("Fetch canceled.");
        break;
    case Task::Faulted:
        Log::info("Fetch encountered an error.");
        break;
    case Task::Completed:
        Log::debug("Fetch completed successfully!");
        if (shared->onFetched) shared->onFetched();
        break;
    }
    const RemoteConfigService::FetchInfo info = service.info();
    switch (info.lastFetchStatus) {
    case RemoteConfigService::LastFetchStatus::Pending:
        Log::debug("Latest Fetch call still pending.");
        return;
    case RemoteConfigService::LastFetchStatus::Failure:
        if (info.lastFetchFailureReason == RemoteConfigService::FailureReason::Throttled)
            Log::info("Fetch throttled until ", info.throttledEndTime);
        else
            Log::info(info.failure.empty() ? "Fetch failed for unknown reason" : "Fetch failed: " + info.failure);
        return;
    case RemoteConfigService::LastFetchStatus::Success:
        // Activation comes before GetData, which reads the value straight from the service.
        service.activate();
        Log::info("Remote data loaded and ready (last fetch time ", info.fetchTime, ").");
        GetData(service, *shared);
        return;
    }
}

void RemoteRecordFetch::GetData(RemoteConfigService& service, Shared& shared) {
    const std::string text = service.getString(shared.remoteKey);
    Log::debug(text);
    std::string problem;
    std::optional<DataRemote> record = DataRemote::parse(text, problem, shared.builtIn);
    if (!record) {
        Log::error("remote configuration \"", shared.remoteKey, "\": ", problem, "; the current record stays");
        return;
    }
    {
        // Parsing is done by now, so the lock covers only the move. A record not yet taken is
        // replaced by this newer one.
        const std::lock_guard lock(shared.mutex);
        shared.record = std::move(record);
    }
    shared.ready.store(true, std::memory_order_release);
}

// Costs one atomic load while nothing waits, so it suits polling. The exchange empties the slot,
// which is why a record is handed out once.
std::optional<DataRemote> RemoteRecordFetch::take() {
    if (!shared_->ready.load(std::memory_order_acquire)) return std::nullopt;
    const std::lock_guard lock(shared_->mutex);
    shared_->ready.store(false, std::memory_order_relaxed);
    return std::exchange(shared_->record, std::nullopt);
}

} // namespace bq
