/*
 * Subscribes to the messaging service and notes in the log that a registration token or a message
 * has arrived.
 */
#include "game/services/CrashReportMgr.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/services/MessagingService.hpp"
#include "platform/services/Services.hpp"

namespace bq {

BQ_COMPONENT(CrashReportMgr) {}

void CrashReportMgr::start() {
    // Never removed: each start adds a further pair, as the service keeps them.
    MessagingService& messaging = Services::messaging();
    // The handlers capture nothing and call static methods, so they stay valid after this
    // component is gone.
    messaging.subscribeToken([](const std::string& token) { OnTokenReceived(token); });
    messaging.subscribeMessage([](const MessagingService::Message& m) { OnMessageReceived(m.from); });
}

// Only the arrival is logged; the token's value is left out.
void CrashReportMgr::OnTokenReceived(const std::string&) { Log::info("Received Registration Token"); }

void CrashReportMgr::OnMessageReceived(const std::string& from) { Log::info("Received a new message from: ", from); }

} // namespace bq
