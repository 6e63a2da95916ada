#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.hpp"

namespace bq {

/// Logs the push-messaging service's events while it lives. The crash reporter needs nothing
/// from the game.
class CrashReportMgr : public Component {
public:
    void start() override;
    void onDestroy() override;
    /// Any thread: the messaging service may raise its events on a worker.
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const std::string& from);

private:
    std::uint64_t tokenSubscription_ = 0, messageSubscription_ = 0; // 0: none
};

} // namespace bq
