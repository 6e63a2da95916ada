#pragma once
#include <string>

#include "platform/core/Component.hpp"

namespace bq {

/// Logs the push-messaging service's events. The crash reporter needs nothing from the game.
class CrashReportMgr : public Component {
public:
    void start() override;
    /// Any thread: the messaging service may raise its events on a worker.
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const std::string& from);
};

} // namespace bq
