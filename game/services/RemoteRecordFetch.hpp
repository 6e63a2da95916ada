#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "game/services/DataRemote.hpp"

namespace bq {

class RemoteConfigService;

/// The remote-configuration part of the start-up: dependency check, fetch, last-fetch report,
/// activation and reading the record. Its handlers run on the service's worker thread; the
/// record they read is handed to the main thread whole, under a lock, and announced by a flag
/// set after it, so the main thread never sees half a record.
class RemoteRecordFetch {
public:
    /// `builtIn` is the record the game starts with: what a fetched record leaves out keeps its value.
    explicit RemoteRecordFetch(std::string remoteKey, DataRemote builtIn);
    explicit RemoteRecordFetch(std::string remoteKey) : RemoteRecordFetch(std::move(remoteKey), DataRemote{}) {}

    /// Asks for the dependency check; `onFetched` (SubscribeToMessages) runs on the worker after a fetch
    /// that completed.
    void begin(RemoteConfigService& service, std::function<void()> onFetched);
    /// Main thread: the record read since the last call, once.
    [[nodiscard]] std::optional<DataRemote> take();
    /// Any thread: a record is waiting for `take`.
    [[nodiscard]] bool ready() const { return shared_->ready.load(std::memory_order_acquire); }

private:
    struct Shared {
        std::string remoteKey;
        DataRemote builtIn; // read on the worker; never written after the fetch starts
        std::function<void()> onFetched;
        std::mutex mutex;
        std::optional<DataRemote> record; // guarded by mutex
        std::atomic<bool> ready{false};
    };
    static void FetchDataAsync(RemoteConfigService& service, const std::shared_ptr<Shared>& shared);
    static void FetchComplete(RemoteConfigService& service, const std::shared_ptr<Shared>& shared, int status);
    static void GetData(RemoteConfigService& service, Shared& shared);

    std::shared_ptr<Shared> shared_;
};

} // namespace bq
