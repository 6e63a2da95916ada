#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace bq {

class Options;
struct Launch;

/// `--watch`: a designer plays a level map while editing it; each save reloads it in place (see
/// MapWatcher, which the opening of every run with --watch makes).
class WatchVerb {
public:
    /// What keeps the command line from being watched; nothing when it can be.
    [[nodiscard]] static std::optional<std::string> refusal(const Options& options,
                                                            const std::filesystem::path& opened);
    /// A headless watch waits for edits at the pace of a screen instead of spinning through frames.
    [[nodiscard]] static bool paced(const Launch& launch);
    /// The run's exit status.
    static int run(const Launch& launch);
};

} // namespace bq
