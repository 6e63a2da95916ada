#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bq {

/// The push-messaging service. Its token and message events may be raised on a worker thread:
/// subscribers only do thread-safe work (they log). A subscription lasts until it is removed.
class MessagingService {
public:
    struct Message {
        std::string from;
        std::map<std::string, std::string> data;
    };
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const Message&)>;
    /// Names one subscription; unique in the process, so one of another service names none here.
    using Subscription = std::uint64_t;

    /// `pushMessageFile` (may be empty) is delivered once, `delaySeconds` of real time after start.
    MessagingService(std::filesystem::path pushMessageFile, float delaySeconds = 3.0f);
    /// Stops the worker; a message not yet delivered is dropped.
    ~MessagingService();

    /// A token handler hears the device's token at once when it is known.
    Subscription subscribeToken(TokenHandler handler);
    Subscription subscribeMessage(MessageHandler handler);
    /// Any thread; a handler being called at that moment finishes its call.
    void unsubscribe(Subscription subscription);
    /// Raises a message as the service does (tests; the push file's worker).
    void deliver(const Message& message);
    /// The push file `{"from": "sender", "data": {"key": "value"}}`; nothing, with the error logged
    /// naming the file and the place, when it cannot be read or is not such a message.
    [[nodiscard]] static std::optional<Message> readMessage(const std::filesystem::path& file);
    /// Messages every subscribed handler has received.
    [[nodiscard]] std::size_t messagesDelivered() const { return delivered_; }
    [[nodiscard]] std::size_t subscriberCount() const;

private:
    void pushLater(std::filesystem::path file, float delaySeconds);

    const std::string token_;
    mutable std::mutex mutex_;
    std::vector<std::pair<Subscription, TokenHandler>> tokenHandlers_;
    std::vector<std::pair<Subscription, MessageHandler>> messageHandlers_;
    std::atomic<std::size_t> delivered_{0};

    std::mutex stopMutex_;
    std::condition_variable stopWake_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace bq
