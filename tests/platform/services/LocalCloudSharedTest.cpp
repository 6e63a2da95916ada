#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/services/LocalCloudGameService.hpp"
#include "platform/services/MainThreadQueue.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

constexpr double kLater = 1e9; // past every simulated delay

// A device of the player: signs in, waits for the word, then wins `levels` levels, saving each,
// the first at `first` and then every second one.
pid_t device(const std::filesystem::path& cloudDir, int first, int levels, int go) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    MainThreadQueue::clear();
    LocalCloudGameService cloud(cloudDir, ServiceSettings::SignIn::Ok);
    cloud.initialise({.cloudSaving = true, .autoSignIn = true, .autoCloudLoad = true});
    MainThreadQueue::drain(kLater);
    char c = 0;
    const bool ok = ::read(go, &c, 1) == 1 && cloud.isSignedIn();
    for (int i = 0; i < levels; ++i) {
        cloud.setSavedLevel(first + 2 * i);
        cloud.saveCloud();
        MainThreadQueue::drain(kLater);
    }
    ::_exit(ok ? 0 : 1);
}

TEST(LocalCloudShared, TwoDevicesSavingAtOnceKeepTheHigherSavedLevel) {
    constexpr int kLevels = 40;
    int lost = 0;
    for (int round = 0; round < 12; ++round) {
        test::TempDir dir;
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        // The odd levels' device ends one higher; which starts first changes from round to round.
        const pid_t a = device(dir.path(), round % 2 ? 1 : 2, kLevels, go[0]);
        const pid_t b = device(dir.path(), round % 2 ? 2 : 1, kLevels, go[0]);
        ASSERT_EQ(::write(go[1], "gg", 2), 2);
        ::close(go[0]);
        ::close(go[1]);
        for (const pid_t pid : {a, b}) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        std::ifstream in(dir.path() / "cloud.json");
        std::stringstream s;
        s << in.rdbuf();
        const auto doc = nlohmann::json::parse(s.str(), nullptr, false);
        if (!doc.is_object() || doc.value("SavedLevel", 0) != 2 * kLevels) ++lost;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path().filename();
    }
    EXPECT_EQ(lost, 0) << "the highest level was lost in " << lost << " of 12 rounds";
}

} // namespace
} // namespace bq
