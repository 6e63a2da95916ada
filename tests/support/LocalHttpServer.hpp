#pragma once
#include <atomic>
#include <string>
#include <thread>

namespace bq::test {

/// A tiny HTTP server on 127.0.0.1 for one test: it answers every request with one body, or
/// never answers (it holds the connection until it is stopped). Stops by itself when destroyed.
class LocalHttpServer {
public:
    enum class Mode { Answer, Silent };

    /// `headers`: more header lines of the answer, each ending in "\r\n" ("Location: ...\r\n").
    LocalHttpServer(Mode mode, std::string body = {}, int status = 200, std::string headers = {});
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    /// `http://127.0.0.1:PORT/path`
    [[nodiscard]] std::string url(const std::string& path = "/remote.json") const;
    [[nodiscard]] int requests() const { return requests_; }

private:
    void serve();

    Mode mode_;
    std::string body_;
    int status_;
    std::string headers_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

} // namespace bq::test
