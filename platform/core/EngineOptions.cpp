// The options every run understands; other layers register their own next to their code.
#include <filesystem>

#include "platform/core/CommandLine.hpp"

namespace bq {

BQ_OPTION("--help", "", "print this help and exit");
// The check returns the reason a value is refused, or nullopt when it is accepted.
BQ_OPTION("--data-dir", "DIR", "keep preferences, log and caches in DIR (default $XDG_DATA_HOME/bonquil)",
          [](const std::string& v) -> std::optional<std::string> {
              if (v.empty()) return "expected a folder";
              std::error_code error;
              // A path that does not exist yet is accepted; one that exists and is not a folder is
              // refused. The error_code overloads make a failed look-up read as false instead of
              // throwing.
              if (std::filesystem::exists(v, error) && !std::filesystem::is_directory(v, error))
                  return v + " is not a folder";
              return std::nullopt;
          });
BQ_OPTION("--headless", "", "run with no window and no audio device, on the virtual clock");
BQ_OPTION("--frames", "N", "stop after N frames", CommandLine::positiveInt);
BQ_OPTION("--window", "WxH", "the screen size in pixels (headless default 1280x720)", CommandLine::windowSize);
BQ_OPTION("--scene", "FILE", "open a scene file instead of the start scene",
          [](const std::string& v) -> std::optional<std::string> {
              if (!std::filesystem::is_regular_file(v)) return "no scene file " + v;
              return std::nullopt;
          });
BQ_OPTION("--level", "N", "open level N (1 to 84) directly", [](const std::string& v) -> std::optional<std::string> {
    // positiveInt gives back a message when it refuses the text, so a true result here means a bad
    // value. Testing it first keeps stol from running on text it refused: "84" passes, "85" fails
    // the second test.
    if (CommandLine::positiveInt(v) || std::stol(v) > 84) return "expected a level number from 1 to 84";
    return std::nullopt;
});
BQ_OPTION("--log-debug", "", "also log debug lines, the traces some components write every frame");

} // namespace bq
