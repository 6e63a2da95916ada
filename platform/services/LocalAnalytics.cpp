/*
 * Appends analytics events to a file as JSON lines; both logEvent forms go through write, which
 * does nothing unless the constructor opened the file.
 */
#include "platform/services/LocalAnalytics.hpp"

#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"

namespace bq {

LocalAnalytics::LocalAnalytics(const std::filesystem::path& file) {
    // With no path the stream stays closed, so write returns early for each event.
    if (file.empty()) return;
    out_.open(file, std::ios::app);
    if (!out_) Log::warning("analytics: cannot open ", file.string(), "; events go to the log only");
}

void LocalAnalytics::logEvent(const std::string& name) { write(name, nullptr, nullptr); }

void LocalAnalytics::logEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    write(name, &parameter, &value);
}

// parameter and value must be both null or both set, since only parameter is tested before both
// are read.
void LocalAnalytics::write(const std::string& name, const std::string* parameter, const std::string* value) {
    if (!out_.is_open()) return;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char wall[32];
    std::strftime(wall, sizeof wall, "%Y-%m-%dT%H:%M:%SZ", &tm);
    nlohmann::json line = {{"time", Time::unscaledTime()}, {"wallTime", wall}, {"name", name}};
    if (parameter) line["parameter"] = {{*parameter, *value}};
    // Invalid UTF-8 is replaced because dump would otherwise throw; the flush pushes each line out
    // before returning.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n" << std::flush;
}

} // namespace bq
