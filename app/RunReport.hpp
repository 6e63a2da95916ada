#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace bq {

/// The JSON report `--report FILE` asks for, written when the game exits.
class RunReport {
public:
    /// Writes `report` to `file`; false, with a logged error, when it could not be written.
    static bool write(const std::string& file, const nlohmann::json& report);
};

} // namespace bq
