#pragma once
#include <atomic>
#include <cstddef>
#include <string>

namespace bq {

/// One GET of an http(s) address on the calling (worker) thread: libcurl in the native build,
/// the browser's fetch in the web build (platform/web/HttpGet.cpp).
class HttpGet {
public:
    /// Once before the first fetch, from any thread.
    static void initialise();
    /// The answer's body; on failure `failure` says what happened, naming the address. A
    /// redirect is not followed, an empty answer or one over `maxBytes` is a failure, and
    /// `stopping` turning true ends the transfer.
    static std::string fetch(const std::string& address, std::size_t maxBytes, float timeoutSeconds,
                             const std::atomic<bool>& stopping, std::string& failure);
};

} // namespace bq
