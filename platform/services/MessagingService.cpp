/*
 * Hands out a device token and delivers push messages to subscribed handlers. A message comes
 * either from a direct call to deliver or from a file, which a worker thread reads once after a
 * delay. Handler lists are guarded by one mutex and copied before use, so handlers run without the
 * lock, on whichever thread delivers. A second mutex and a condition variable let the destructor
 * cut the delay short.
 */
#include "platform/services/MessagingService.hpp"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/JsonText.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/TextPosition.hpp"

namespace bq {
namespace {

// The counter is shared by all services and both kinds of handler, so one number is enough for
// unsubscribe to find its entry. Numbers start at 1, which leaves 0 free to mean no subscription.
MessagingService::Subscription nextSubscription() {
    static std::atomic<MessagingService::Subscription> next{1};
    return next++;
}

// Two 64-bit numbers in hexadecimal, at most 32 digits; leading zeros are not padded, so the
// length can vary.
std::string makeToken() {
    std::random_device rd;
    std::mt19937_64 gen(rd());
    std::ostringstream out;
    out << std::hex << gen() << gen();
    return out.str();
}

} // namespace

// A bad file is logged and gives no message; only a string "from" is required.
std::optional<MessagingService::Message> MessagingService::readMessage(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("push message ", file.string(), ": cannot be read; no message is delivered");
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    try {
        const nlohmann::json j = JsonText::parse(text); // a message nested thousands deep is refused
        if (!j.is_object() || !j.contains("from") || !j["from"].is_string()) {
            Log::error("push message ", file.string(), ": expected an object with a string \"from\"");
            return std::nullopt;
        }
        MessagingService::Message m;
        m.from = j["from"].get<std::string>();
        // Data that is absent or not an object leaves the map empty. Values that are not strings
        // are kept as JSON text, so {"level": 3} is stored as "3".
        if (const auto d = j.find("data"); d != j.end() && d->is_object())
            for (const auto& [k, v] : d->items())
                m.data[k] = v.is_string() ? v.get<std::string>() : v.dump();
        return m;
    } catch (const JsonTextError& e) {
        Log::error("push message ", file.string(), ": ", e.what());
    } catch (const nlohmann::json::exception& e) {
        Log::error("push message ", file.string(), ": not valid JSON (", e.what(), ")");
    }
    return std::nullopt;
}

// Without a file no thread is started, which is why the destructor tests joinable before it joins.
MessagingService::MessagingService(std::filesystem::path pushMessageFile, float delaySeconds) : token_(makeToken()) {
    if (!pushMessageFile.empty())
        worker_ =
            std::thread([this, file = std::move(pushMessageFile), delaySeconds] { pushLater(file, delaySeconds); });
}

// stopping_ changes under the lock so that the waiting worker cannot miss it. A delivery already
// under way is waited for, so a handler running on the worker must not destroy the service.
MessagingService::~MessagingService() {
    {
        const std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopWake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void MessagingService::pushLater(std::filesystem::path file, float delaySeconds) {
    {
        std::unique_lock lock(stopMutex_);
        // Returns true only when stopping; running out of time gives false and goes on to the
        // delivery.
        if (stopWake_.wait_for(lock, std::chrono::duration<float>(delaySeconds), [this] { return stopping_; })) return;
    }
    if (auto m = readMessage(file)) deliver(*m);
}

MessagingService::Subscription MessagingService::subscribeToken(TokenHandler handler) {
    const Subscription id = nextSubscription();
    {
        const std::lock_guard lock(mutex_);
        tokenHandlers_.emplace_back(id, handler);
    }
    // The handler gets the token at once, on the caller's thread and before the subscription
    // number is returned. The lock is already released, so it may subscribe or unsubscribe others.
    handler(token_);
    return id;
}

// Messages delivered earlier are not repeated for a new subscriber.
MessagingService::Subscription MessagingService::subscribeMessage(MessageHandler handler) {
    const Subscription id = nextSubscription();
    const std::lock_guard lock(mutex_);
    messageHandlers_.emplace_back(id, std::move(handler));
    return id;
}

// An unknown number is ignored. A delivery that has already copied its handlers may still call one
// removed here, so what the handler uses must outlive that delivery.
void MessagingService::unsubscribe(Subscription subscription) {
    const std::lock_guard lock(mutex_);
    std::erase_if(tokenHandlers_, [&](const auto& h) { return h.first == subscription; });
    std::erase_if(messageHandlers_, [&](const auto& h) { return h.first == subscription; });
}

void MessagingService::deliver(const Message& message) {
    // Working on a copy lets a handler change the subscriptions without deadlock or a broken loop;
    // such changes count from the next message.
    std::vector<MessageHandler> handlers;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& h : messageHandlers_)
            handlers.push_back(h.second);
    }
    for (const auto& h : handlers)
        h(message);
    // Counted once every handler has it, so a watcher of the count never sees it half handed out.
    ++delivered_;
}

// Counts message handlers only; token handlers are left out.
std::size_t MessagingService::subscriberCount() const {
    const std::lock_guard lock(mutex_);
    return messageHandlers_.size();
}

} // namespace bq
