/*
 * Chooses the directory from environment variables read anew on each call; an empty variable
 * counts as unset, and nothing is created on disk.
 */
#include "platform/core/Paths.hpp"

#include <cstdlib>

namespace bq {

std::filesystem::path Paths::defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "bonquil";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "bonquil";
    return std::filesystem::current_path() / "bonquil-data";
}

} // namespace bq
