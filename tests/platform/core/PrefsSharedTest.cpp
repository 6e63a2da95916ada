/*
 * Checks what happens when several Prefs stores save to one file. The first test forks two real
 * processes for each round and holds them at a pair of pipes until both have loaded the same old
 * values, so their saves overlap; the second plays the same conflict in order with two stores in
 * one process. Together they pin the merge: the higher levelReached wins, while other keys take
 * the last writer's value. The last test sets the limit of that rule, since a store that lowers or
 * clears the level itself must get its way.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Prefs.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// Parsing with exceptions off turns a torn or empty file into a discarded value, which is_object()
// then reports as false instead of throwing.
nlohmann::json stored(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str(), nullptr, false);
}

// An end set to -1 counts as closed already, so the destructor skips it and no descriptor is
// closed twice.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fd), 0); }
    ~Pipe() {
        for (int f : fd)
            if (f >= 0) ::close(f);
    }
};

// A second instance of the game on the same data directory: it loads, waits for the word, then
// saves what it won.
pid_t instance(const std::filesystem::path& file, int level, Pipe& ready, Pipe& go) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::close(ready.fd[0]);
    ::close(go.fd[1]); // so that the word never coming reads as the end
    // The store loads before it reports ready, so both children hold level 1 in memory when they
    // are released and neither has seen the other's save.
    Prefs p;
    p.open(file);
    char c = 'r';
    // One byte says this child is ready, then the read blocks until the parent sends its byte.
    bool ok = ::write(ready.fd[1], &c, 1) == 1 && ::read(go.fd[0], &c, 1) == 1;
    p.setInt("levelReached", level);
    p.setInt("JumpCount", level);
    // save() stands first so that it runs even when the handshake failed; the exit code still
    // reports either failure.
    ok = p.save() && ok;
    ::_exit(ok ? 0 : 1);
}

TEST(PrefsShared, TwoInstancesSavingAtOnceKeepTheHigherLevelReached) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.json";
    // Left by a crash in an earlier build: it must not leak into a shorter save.
    std::ofstream(dir.path() / "prefs.json.tmp") << std::string(4096, ' ') << "garbage";
    int lost = 0, failed = 0;
    for (int pair = 0; pair < 24; ++pair) {
        // Starting again from level 1 keeps the last round's result out of this one: a 40 left by
        // pair 0 would outrank pair 1's low of 3.
        std::ofstream(file) << R"({"levelReached": 1, "SFX_State": "OFF"})";
        Pipe ready, go;
        // The ranges never meet: low runs from 2 to 25 and high from 40 to 63, so the stored
        // number tells which instance wrote it.
        const int low = 2 + pair, high = 40 + pair;
        // Which of the two starts first changes from pair to pair.
        const pid_t a = instance(file, pair % 2 ? low : high, ready, go);
        const pid_t b = instance(file, pair % 2 ? high : low, ready, go);
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        ::close(ready.fd[1]);
        ready.fd[1] = -1; // an instance that dies before it is ready ends the wait
        char c[2];
        // A read may bring one byte or both, so the loop adds them up to two; n becomes 0 when
        // every writing end is closed, or -1 on an error, and ends it.
        for (int got = 0, n = 1; got < 2 && n > 0; got += n)
            n = static_cast<int>(::read(ready.fd[0], c, 2 - got));
        // Two bytes, one for each child, release both at nearly the same moment.
        EXPECT_EQ(::write(go.fd[1], "gg", 2), 2);
        for (const pid_t pid : {a, b}) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        }
        const nlohmann::json doc = stored(file);
        ASSERT_TRUE(doc.is_object()) << "pair " << pair << ": the file is whole";
        if (doc.value("levelReached", 0) != high) ++lost;
        EXPECT_EQ(doc.value("SFX_State", ""), "OFF") << "a key neither changed is kept";
        const int jumps = doc.value("JumpCount", 0);
        EXPECT_TRUE(jumps == low || jumps == high) << "other keys: the last writer wins";
    }
    EXPECT_EQ(lost, 0) << "the higher level was lost in " << lost << " of 24 pairs";
    EXPECT_EQ(failed, 0) << "saves that failed";
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.tmp" || name == "prefs.json.lock") << name;
    }
}

TEST(PrefsShared, ALevelReachedSavedMeanwhileByAnotherInstanceIsKept) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.json";
    std::ofstream(file) << R"({"levelReached": 5, "JumpCount": 1})";
    Prefs first, second;
    ASSERT_TRUE(first.open(file));
    ASSERT_TRUE(second.open(file));
    // The first store still believes the level is 5. Its own 6 is a rise, but the file has 9 by
    // then, so 9 stays while its JumpCount of 3 goes in.
    second.setInt("levelReached", 9);
    ASSERT_TRUE(second.save());
    first.setInt("levelReached", 6);
    first.setInt("JumpCount", 3);
    ASSERT_TRUE(first.save());
    EXPECT_EQ(stored(file)["levelReached"], 9);
    EXPECT_EQ(stored(file)["JumpCount"], 3);
}

TEST(PrefsShared, ALevelReachedThisInstanceLowersOrClearsStaysSo) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.json";
    std::ofstream(file) << R"({"levelReached": 12, "JumpCount": 4})";
    Prefs p;
    ASSERT_TRUE(p.open(file));
    p.setInt("levelReached", 3); // the developer's unlock button
    ASSERT_TRUE(p.save());
    EXPECT_EQ(stored(file)["levelReached"], 3);
    p.setInt("levelReached", 8);
    ASSERT_TRUE(p.save());
    p.deleteAll(); // the player clears the data
    ASSERT_TRUE(p.save());
    EXPECT_EQ(stored(file), nlohmann::json::object());
    // Saving an unrelated key must not bring back the level of 8 that was on disk before the
    // clearing.
    p.setInt("JumpCount", 1);
    ASSERT_TRUE(p.save());
    EXPECT_FALSE(stored(file).contains("levelReached")) << "a cleared level stays cleared on the next save";
}

} // namespace
} // namespace bq
