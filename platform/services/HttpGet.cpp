/*
 * Downloads one http or https address into memory with libcurl, blocking the calling thread until
 * the transfer ends. Two callbacks steer it through a shared Download record: one collects the
 * body and enforces the size limit, the other watches the caller's stop flag. Afterwards the
 * outcome is turned into a failure text, which is left untouched on success, so callers pass it in
 * empty and test it before using the body.
 */
#include "platform/services/HttpGet.hpp"

#include <mutex>

#include <curl/curl.h>

namespace bq {
namespace {

// Lives on fetch's stack; the callbacks may point to it because curl_easy_perform returns only
// when the transfer is over.
struct Download {
    std::string body;
    std::size_t maxBytes;
    const std::atomic<bool>* stopping;
    bool tooLarge = false;
};

// Returning fewer bytes than were given makes libcurl abort with a write error; tooLarge lets
// fetch tell this from other write errors. With a limit of 10 and 8 bytes held, 2 more are
// accepted and 3 are refused whole.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* d = static_cast<Download*>(user);
    const std::size_t n = size * count;
    if (d->body.size() + n > d->maxBytes) {
        d->tooLarge = true;
        return 0;
    }
    d->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Download*>(user)->stopping->load() ? 1 : 0; // non-zero aborts the transfer
}

} // namespace

// Global set-up must not run twice at once, so call_once makes concurrent callers wait for the
// first.
void HttpGet::initialise() {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string HttpGet::fetch(const std::string& address, std::size_t maxBytes, float timeoutSeconds,
                           const std::atomic<bool>& stopping, std::string& failure) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        failure = "libcurl could not start a transfer";
        return {};
    }
    Download d{{}, maxBytes, &stopping};
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // a worker thread must not take SIGALRM
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000.0f));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000.0f));
    // Turns statuses of 400 and above into an error code. A 3xx still counts as success to
    // libcurl, hence the separate test below.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &d);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &d);
    // Progress reports are off by default; without this line onProgress would not run and stopping
    // could not end a transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = curl_easy_perform(curl);
    long httpStatus = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &httpStatus);
    const char* redirect = nullptr;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &redirect);
    // libcurl owns the redirect text and frees it with the handle, so it is copied before the
    // clean-up.
    const std::string redirectTo = redirect ? redirect : "";
    curl_easy_cleanup(curl);
    // The record comes from the address the settings name: a redirect elsewhere (another host,
    // another port, a file:// address) is not followed, and neither an answer with no body.
    if (d.tooLarge)
        failure = address + ": more than 1 MiB; not a remote record";
    else if (code == CURLE_HTTP_RETURNED_ERROR)
        failure = address + ": the server answered HTTP " + std::to_string(httpStatus);
    else if (code != CURLE_OK)
        failure = address + ": " + curl_easy_strerror(code);
    else if (httpStatus >= 300 && httpStatus < 400)
        failure = address + ": the server answered HTTP " + std::to_string(httpStatus) + ", a redirect" +
                  (redirectTo.empty() ? "" : " to " + redirectTo) + ", which is not followed";
    else if (d.body.empty())
        failure = address + ": the server answered HTTP " + std::to_string(httpStatus) + " with nothing in it";
    return d.body;
}

} // namespace bq
