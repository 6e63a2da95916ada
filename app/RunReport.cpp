/*
 * Writes the run's report as indented JSON, replacing any earlier file.
 */
#include "app/RunReport.hpp"

#include <fstream>

#include "platform/core/CommandLine.hpp"
#include "platform/core/Log.hpp"

namespace bq {

BQ_OPTION("--report", "FILE", "write a JSON report of the run to FILE when the game exits");

bool RunReport::write(const std::string& file, const nlohmann::json& report) {
    std::ofstream out(file, std::ios::trunc);
    // The replace handler swaps invalid UTF-8 for a substitute character, where the default would
    // throw.
    out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // Closing flushes, so a failed open or a late write error both show in the test below.
    out.close();
    if (!out) {
        Log::error("report ", file, ": could not be written");
        return false;
    }
    return true;
}

} // namespace bq
