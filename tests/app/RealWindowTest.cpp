#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {
namespace fs = std::filesystem;

std::optional<fs::path> findXvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / "Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// A virtual X display of its own, on the first free number (Xvfb picks it and says which).
class VirtualDisplay {
public:
    explicit VirtualDisplay(const fs::path& xvfb) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2600x1500x24", "-nolisten", "tcp",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    [[nodiscard]] const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Environment variables set for the runs of one test, put back after.
class Environment {
public:
    void set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        ::setenv(name, value.c_str(), 1);
    }
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            if (it->second)
                ::setenv(it->first, it->second->c_str(), 1);
            else
                ::unsetenv(it->first);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

struct WindowCase {
    int width, height, density;
};
const WindowCase kCases[] = {{800, 600, 1}, {1920, 1080, 1}, {2560, 1440, 2}};

nlohmann::json button(const nlohmann::json& report, const std::string& name) {
    for (const auto& b : report["ui"]["buttons"])
        if (b["name"] == name) return b;
    return nullptr;
}

// The level in a real window: its pixels are the drawable's (the window, in points, is the size
// over the density), and the framing and the corner controls are what a headless run of that size
// shows, to the pixel. Where the camera has got to is not compared: a window runs on the wall clock.
TEST(RealWindow, TheLevelKeepsItsFramingAndCornersInARealWindowAtEverySize) {
    const std::optional<fs::path> xvfb = findXvfb();
    if (!xvfb) GTEST_SKIP() << "no Xvfb on PATH (Debian's xvfb package): the real window is not tried";
    VirtualDisplay display(*xvfb);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    for (const WindowCase& c : kCases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size + " at density " + std::to_string(c.density));
        const std::vector<std::string> common = {"--level", "1", "--window", size, "--frames", "90"};
        test::TempDir headlessDir;
        const test::GameRun headless = test::runHeadless(headlessDir, common);
        ASSERT_EQ(headless.status, 0) << headless.output;

        test::TempDir dir;
        std::vector<std::string> args = common;
        for (const std::string& a :
             {std::string("--data-dir"), dir.path().string(), std::string("--pixel-density"), std::to_string(c.density),
              std::string("--screenshot"), (dir.path() / "window.png").string(), std::string("--at-frame"),
              std::string("90")})
            args.push_back(a);
        test::GameRun run;
        {
            Environment env;
            env.set("DISPLAY", display.name());
            env.set("SDL_VIDEODRIVER", "x11");
            env.set("SDL_AUDIODRIVER", "dummy");
            env.set("ALSOFT_DRIVERS", "null");
            // The X and GL client libraries SDL loads and unloads at run time leave one-time
            // allocations that no name can suppress once unloaded; the headless runs check leaks.
            env.set("ASAN_OPTIONS", "detect_leaks=0");
            test::GameRunSettings settings;
            settings.report = dir.path() / "report.json";
            settings.timeoutSeconds = 120;
            run = test::runGame(args, settings);
        }
        ASSERT_EQ(run.status, 0) << run.output;
        const nlohmann::json& r = run.report;
        ASSERT_TRUE(r.is_object()) << run.output;
        EXPECT_EQ(r["window"]["width"], c.width) << "the drawable's pixels set the screen";
        EXPECT_EQ(r["window"]["height"], c.height);
        EXPECT_EQ(r["window"]["points"]["width"], c.width / c.density);
        EXPECT_EQ(r["window"]["points"]["height"], c.height / c.density);
        EXPECT_EQ(r["render"]["screenshotFrame"], 90);
        const nlohmann::json& h = headless.report;
        EXPECT_NEAR(r["camera"]["orthographicSize"].get<float>(), h["camera"]["orthographicSize"].get<float>(), 1e-3);
        const nlohmann::json pause = button(r, "PauseButton");
        ASSERT_TRUE(pause.is_object()) << r["ui"].dump();
        for (const char* key : {"x", "y", "width", "height", "scale"})
            EXPECT_NEAR(pause[key].get<float>(), button(h, "PauseButton")[key].get<float>(), 0.01f) << key;
        // Anchored top right, 25 canvas units in from both edges.
        const float scale = pause["scale"].get<float>();
        const float right =
            (static_cast<float>(c.width) - pause["x"].get<float>() - pause["width"].get<float>()) / scale;
        EXPECT_NEAR(right, 25, 0.5f);
        EXPECT_NEAR(pause["y"].get<float>() / scale, 25, 0.5f);
        if (const char* keep = std::getenv("BONQUIL_KEEP_SHOTS"))
            fs::copy_file(dir.path() / "window.png", fs::path(keep) / ("window-" + size + ".png"),
                          fs::copy_options::overwrite_existing);
    }
}

} // namespace
} // namespace bq
