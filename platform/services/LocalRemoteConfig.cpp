/*
 * Serves named configuration values from a JSON document that a worker thread reads from a file or
 * downloads. Requests are queued as jobs and run one at a time, and their handlers are called on
 * that worker thread. A fetch fills a waiting set of values, and getString sees them only after
 * activate has copied them to the active set. One mutex guards the values and the fetch report,
 * another the job queue. A configured fault can replace or spoil the result at set points.
 */
#include "platform/services/LocalRemoteConfig.hpp"

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/core/InputFile.hpp"
#include "platform/core/JsonText.hpp"
#include "platform/core/TextPosition.hpp"
#include "platform/services/HttpGet.hpp"

namespace bq {
namespace {

constexpr std::size_t kMaxDocument = InputFile::kMaxRemoteRecordBytes; // more is a wrong address

// Seconds on a clock that does not jump when the system time is changed; useful only for
// differences, unlike isoTime's wall time.
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// gmtime_r writes to a local struct, so the worker shares no static buffer with other threads. A
// four-digit year gives 20 characters, well within the buffer.
std::string isoTime(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// The match is on lower-case prefixes at the very start; any other source is treated as a file
// path.
bool isAddress(const std::string& source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

} // namespace

const char* RemoteConfigService::name(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "?";
}

LocalRemoteConfig::LocalRemoteConfig(std::string source, ServiceSettings::RemoteFault fault, float timeoutSeconds,
                                     std::string remoteKey, bool reachable)
    : source_(std::move(source)), fault_(fault), timeoutSeconds_(timeoutSeconds), remoteKey_(std::move(remoteKey)),
      reachable_(reachable) {
    // libcurl is made ready before the worker exists, and the worker starts in the body, when
    // every member it uses has been constructed.
    HttpGet::initialise();
    worker_ = std::thread([this] { work(); });
}

LocalRemoteConfig::~LocalRemoteConfig() {
    {
        // The flag is set under the lock so that the worker cannot test it, miss the change and
        // then sleep through the notification. Jobs still queued are dropped without calling their
        // handlers, and join waits for the one that is running.
        const std::lock_guard lock(jobsMutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void LocalRemoteConfig::post(std::function<void()> job) {
    {
        const std::lock_guard lock(jobsMutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void LocalRemoteConfig::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(jobsMutex_);
            // The predicate covers both spurious wake-ups and jobs posted before the wait began.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the lock released, so a handler may post another job, such as a fetch after
        // the dependency check, without deadlock.
        job();
    }
}

void LocalRemoteConfig::checkDependencies(std::function<void(DependencyStatus)> done) {
    post([this, done = std::move(done)] {
        done(fault_ == ServiceSettings::RemoteFault::Dependency ? DependencyStatus::UnavailableOther
                                                                : DependencyStatus::Available);
    });
}

void LocalRemoteConfig::fetch(double cacheExpirySeconds, std::function<void(TaskStatus)> done) {
    post([this, cacheExpirySeconds, done = std::move(done)] { runFetch(cacheExpirySeconds, done); });
}

void LocalRemoteConfig::runFetch(double cacheExpirySeconds, const std::function<void(TaskStatus)>& done) {
    using Fault = ServiceSettings::RemoteFault;
    {
        const std::lock_guard lock(mutex_);
        if (hasFetched_ && fetchedAt_ >= 0 && steadySeconds() - fetchedAt_ < cacheExpirySeconds) {
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.lastFetchFailureReason = FailureReason::None;
        } else {
            info_.lastFetchStatus = LastFetchStatus::Pending;
        }
    }
    // The task counts as completed while the fetch status stays Pending, so a handler has to look
    // at info() as well as the task status.
    if (fault_ == Fault::Pending) {
        done(TaskStatus::Completed);
        return;
    }
    if (fault_ == Fault::Throttled) {
        {
            const std::lock_guard lock(mutex_);
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FailureReason::Throttled;
            // The reported end of throttling is one hour (3600 seconds) from now.
            info_.throttledEndTime = isoTime(std::time(nullptr) + 3600);
            info_.failure = "throttled";
        }
        // Called after the lock is released: mutex_ is not recursive, and a handler that calls
        // info() or activate() would otherwise lock it twice.
        done(TaskStatus::Faulted);
        return;
    }

    std::string failure;
    std::string text = download(failure);
    // The provider is being destroyed, so the handler is not called and the report is left as it
    // was.
    if (stopping_) return;
    nlohmann::json doc;
    if (failure.empty()) {
        try {
            // Empty text stands for no values, which is how an empty source succeeds. A top-level
            // array or number is valid JSON but is refused.
            doc = text.empty() ? nlohmann::json::object() : JsonText::parse(text);
            if (!doc.is_object()) failure = source_ + ": expected a JSON object of remote values by name";
        } catch (const JsonTextError& e) {
            failure = source_ + ": " + e.what();
        }
    }
    if (failure.empty()) {
        // Both faults spoil the document after a good download, so the fetch itself still reports
        // success. Missing makes getString return an empty string; Invalid stores a string cut off
        // in the middle, which fails only when the caller parses it as JSON.
        if (fault_ == Fault::Missing) doc.erase(remoteKey_);
        if (fault_ == Fault::Invalid) doc[remoteKey_] = "{\"canShowAds\": tru";
    }
    {
        const std::lock_guard lock(mutex_);
        if (!failure.empty()) {
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FailureReason::Error;
            info_.failure = failure;
        } else {
            // Replaces the waiting values only; active_ is untouched until activate. On failure
            // the values of an earlier fetch are kept.
            fetched_ = std::move(doc);
            hasFetched_ = true;
            fetchedAt_ = steadySeconds();
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.lastFetchFailureReason = FailureReason::None;
            info_.fetchTime = isoTime(std::time(nullptr));
            info_.failure.clear();
        }
    }
    done(failure.empty() ? TaskStatus::Completed : TaskStatus::Faulted);
}

// Reachability is tested first, so even a local file fails when the provider is set as
// unreachable. File errors become a failure text here, because an exception leaving the worker
// thread would end the program.
std::string LocalRemoteConfig::download(std::string& failure) {
    if (!reachable_) {
        failure = "no network connection";
        return {};
    }
    if (source_.empty()) return {}; // nothing published: an empty set of values
    if (!isAddress(source_)) {
        try {
            return InputFile::read(source_, kMaxDocument, "a remote record");
        } catch (const InputFileError& e) {
            failure = e.what();
            return {};
        }
    }
    return HttpGet::fetch(source_, kMaxDocument, timeoutSeconds_, stopping_, failure);
}

RemoteConfigService::FetchInfo LocalRemoteConfig::info() const {
    const std::lock_guard lock(mutex_);
    return info_;
}

// False means either that nothing was ever fetched or that the fetched values equal the active
// ones. After a first fetch of {"a": 1} it returns true, and a second call straight after returns
// false.
bool LocalRemoteConfig::activate() {
    const std::lock_guard lock(mutex_);
    if (!hasFetched_) return false;
    const bool changed = active_ != fetched_;
    active_ = fetched_;
    return changed;
}

// A missing name and a null both give an empty string. Strings come back without quotes and other
// values as JSON text, so 5 gives "5" and true gives "true".
std::string LocalRemoteConfig::getString(const std::string& name) const {
    const std::lock_guard lock(mutex_);
    const auto it = active_.find(name);
    if (it == active_.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

} // namespace bq
