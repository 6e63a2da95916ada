// The browser build's crash reports: a page has no fatal signals; its own handlers (Module.onAbort,
// window.onerror in web/page.js) call bonquil_crash, which writes the report the native build
// writes from its signal handler, with the same name and the same next-start line.
#include "platform/services/CrashReporter.hpp"

#include <array>
#include <ctime>
#include <fstream>
#include <string>

#include <emscripten.h>

#include "platform/core/Log.hpp"

namespace bq {
namespace {

std::filesystem::path g_dir;
std::array<std::string, CrashReporter::kKeptLines> g_lines;
int g_next = 0;
std::filesystem::path g_found;

} // namespace

void CrashReporter::install(const std::filesystem::path& dataDir) {
    g_dir = dataDir / "crashes";
    std::error_code ec;
    std::filesystem::create_directories(g_dir, ec);
    static bool installed = false;
    if (!installed) {
        installed = true;
        Log::addListener([](LogLevel, std::string_view line) {
            g_lines[g_next] = std::string(line.substr(0, kLineBytes - 1));
            g_next = (g_next + 1) % kKeptLines;
        });
    }

    g_found.clear();
    std::filesystem::path newest;
    for (const auto& entry : std::filesystem::directory_iterator(g_dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("crash-", 0) == 0 && entry.path().extension() == ".txt" && name > newest.filename().string())
            newest = entry.path();
    }
    if (newest.empty()) return;
    std::string told;
    std::ifstream(g_dir / "reported") >> told;
    if (told == newest.filename().string()) return;
    Log::warning("the last run stopped with a crash; its report is crashes/", newest.filename().string());
    std::ofstream(g_dir / "reported", std::ios::trunc) << newest.filename().string() << "\n";
    g_found = newest;
}

std::filesystem::path CrashReporter::lastFound() { return g_found; }

} // namespace bq

/// What stopped the page's game, from its own handlers; written, then copied to the storage.
extern "C" EMSCRIPTEN_KEEPALIVE void bonquil_crash(const char* what) {
    using namespace bq;
    if (g_dir.empty()) return;
    const std::filesystem::path file = g_dir / ("crash-" + std::to_string(std::time(nullptr)) + ".txt");
    std::ofstream out(file, std::ios::trunc);
    out << "Bonquil stopped: " << (what ? what : "?") << "\n\nlast log lines:\n";
    for (int k = 0; k < CrashReporter::kKeptLines; ++k) {
        const std::string& line = g_lines[(g_next + k) % CrashReporter::kKeptLines];
        if (!line.empty()) out << line << "\n";
    }
    out.close();
    EM_ASM({ Module.bonquilSync(); });
}
