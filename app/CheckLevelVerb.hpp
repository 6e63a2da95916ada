#pragma once
#include <string>

namespace bq {

/// `--check-level FILE`: a designer's check of a map, and for a level map whether its solution
/// still wins. The printout is the run's whole output.
class CheckLevelVerb {
public:
    /// 0 when the map is sound and its solution wins or is missing; 1 otherwise.
    static int run(const std::string& file);
};

} // namespace bq
