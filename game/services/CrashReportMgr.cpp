/*
 * Subscribes two log handlers to the messaging service in start and removes them in onDestroy,
 * with the two subscription ids as its only state. The handlers are static and capture nothing, so
 * an event raised on a worker never reaches the component itself.
 */
#include "game/services/CrashReportMgr.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/services/MessagingService.hpp"
#include "platform/services/Services.hpp"

namespace bq {

BQ_COMPONENT(CrashReportMgr) {}

void CrashReportMgr::start() {
    MessagingService& messaging = Services::messaging();
    tokenSubscription_ = messaging.subscribeToken([](const std::string& token) { OnTokenReceived(token); });
    messageSubscription_ =
        messaging.subscribeMessage([](const MessagingService::Message& m) { OnMessageReceived(m.from); });
}

void CrashReportMgr::onDestroy() {
    // The start scene makes a new one on every visit: each takes its pair away with it.
    if (tokenSubscription_ == 0) return;
    MessagingService& messaging = Services::messaging();
    messaging.unsubscribe(tokenSubscription_);
    messaging.unsubscribe(messageSubscription_);
    // Back to zero, so a second call stops at the check above.
    tokenSubscription_ = messageSubscription_ = 0;
}

// The token's value is left out of the log.
void CrashReportMgr::OnTokenReceived(const std::string&) { Log::debug("Received Registration Token"); }

void CrashReportMgr::OnMessageReceived(const std::string& from) { Log::debug("Received a new message from: ", from); }

} // namespace bq
