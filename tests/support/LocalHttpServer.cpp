/*
 * Binds a loopback listener in the constructor, then takes connections one at a time on a
 * background thread until the destructor stops and joins it. The port is known before the
 * constructor returns, so url() can be used at once. The mode, body, status and headers are set
 * before the thread starts and only read afterwards, while the stop flag and the request count,
 * which both threads touch, are atomic.
 */
#include "support/LocalHttpServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace bq::test {

LocalHttpServer::LocalHttpServer(Mode mode, std::string body, int status, std::string headers)
    : mode_(mode), body_(std::move(body)), status_(status), headers_(std::move(headers)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("test server: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0; // any free port
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 8) != 0)
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    // Port 0 let the system choose at bind, so the real number has to be read back.
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, since serve() uses the listener from its first pass.
    thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // The flag goes up before the join, or serve() would never return; the listener is closed only
    // once nobody polls it.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::serve() {
    std::vector<int> held; // connections a silent server never answers
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // The 20 ms timeout lets an idle server notice stopping_ soon.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) continue;
        ++requests_;
        // Read the request head (bounded in time), then answer.
        std::string request;
        char buf[2048];
        // The head may come in pieces, so the search covers all that has arrived. A client that
        // sends nothing is given 50 polls of 20 ms, about a second.
        for (int tries = 0; tries < 50 && request.find("\r\n\r\n") == std::string::npos; ++tries) {
            pollfd r{c, POLLIN, 0};
            if (::poll(&r, 1, 20) <= 0) continue;
            const ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        if (mode_ == Mode::Silent) {
            held.push_back(c);
            continue;
        }
        const std::string reply = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Type: application/json\r\n" +
                                  headers_ + "Content-Length: " + std::to_string(body_.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body_;
        std::size_t done = 0;
        // One write may take only part of the reply.
        while (done < reply.size()) {
            const ssize_t n = ::write(c, reply.data() + done, reply.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(c);
    }
    for (int c : held)
        ::close(c);
}

} // namespace bq::test
