#pragma once
#include <filesystem>
#include <map>

namespace bq {

/// The data directory of the browser build lives in the page's IndexedDB (mounted by
/// web/pre.js before the game starts). What the game writes lands in memory first; this copies
/// it to the browser's storage once a file has changed, so a save survives a reload.
class BrowserStorage {
public:
    explicit BrowserStorage(std::filesystem::path dataDir) : dir_(std::move(dataDir)) {}
    /// After each frame: starts a copy when a file of the data directory changed since the last.
    void afterFrame();

private:
    std::filesystem::path dir_;
    std::map<std::filesystem::path, std::filesystem::file_time_type> seen_;
    int countdown_ = 0;
};

} // namespace bq
