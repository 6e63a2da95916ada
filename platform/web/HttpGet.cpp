// The browser build's fetch: the page's own fetch, waited for on the service's worker thread
// (a synchronous fetch is allowed there, never on the main thread).
#include "platform/services/HttpGet.hpp"

#include <cstdio>

#include <emscripten/fetch.h>

namespace bq {

void HttpGet::initialise() {}

// Returns the body, or an empty string with the reason in failure.
std::string HttpGet::fetch(const std::string& address, std::size_t maxBytes, float timeoutSeconds,
                           const std::atomic<bool>&, std::string& failure) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "GET");
    // SYNCHRONOUS makes the call below return only once the transfer has ended, LOAD_TO_MEMORY
    // puts the body in f->data, and REPLACE asks for a new download instead of a copy stored by
    // the browser.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(timeoutSeconds * 1000.0f);
    emscripten_fetch_t* f = emscripten_fetch(&attr, address.c_str());
    if (!f) {
        failure = address + ": the browser could not start a transfer";
        return {};
    }
    std::string body;
    const int status = f->status;
    // Status is checked before size, so a 404 that carries a page is still reported as HTTP 404. A
    // body of exactly maxBytes is accepted.
    if (status == 0)
        failure = address + ": no answer (offline, refused, timed out or not allowed by the page's origin)";
    else if (status >= 400)
        failure = address + ": the server answered HTTP " + std::to_string(status);
    else if (f->numBytes > maxBytes)
        failure = address + ": more than 1 MiB; not a remote record";
    else if (f->numBytes == 0)
        failure = address + ": the server answered HTTP " + std::to_string(status) + " with nothing in it";
    else
        body.assign(f->data, static_cast<std::size_t>(f->numBytes));
    // Frees f and its data, which is why body and status are copied out first.
    emscripten_fetch_close(f);
    return body;
}

} // namespace bq
