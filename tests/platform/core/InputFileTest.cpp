// Outside files are read only when they are regular files within their limit: a FIFO, a device or
// a file the size of a disk is refused at once, with the file named.
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

#include "platform/core/InputFile.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

namespace fs = std::filesystem;

TEST(InputFile, ReadsARegularFileWholeUpToItsLimit) {
    test::TempDir dir;
    const std::string text(300, 'x');
    test::writeFile(dir.path() / "a.json", text);
    EXPECT_EQ(InputFile::read(dir.path() / "a.json", 300), text);
    test::writeFile(dir.path() / "empty.json", "");
    EXPECT_EQ(InputFile::read(dir.path() / "empty.json", 300), "");
}

struct Refusal {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;
    const char* problem;
    bool opened;
    friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }
};

class InputFileRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(InputFileRefusals, NameTheFileAndWhy) {
    test::TempDir dir;
    const fs::path file = GetParam().make(dir.path());
    try {
        (void)InputFile::read(file, 1024, "a test file");
        ADD_FAILURE() << "read " << file;
    } catch (const InputFileError& e) {
        EXPECT_EQ(std::string(e.what()), file.string() + ": " + GetParam().problem);
        EXPECT_EQ(e.problem(), GetParam().problem);
        EXPECT_EQ(e.opened(), GetParam().opened);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, InputFileRefusals,
    testing::Values(Refusal{"missing", [](const fs::path& d) { return d / "none.json"; },
                            "cannot be read (No such file or directory)", false},
                    Refusal{"directory", [](const fs::path& d) { return d; }, "a folder, not a file", true},
                    // Opened the usual way, a FIFO with no writer would hold the read for ever.
                    Refusal{"fifo",
                            [](const fs::path& d) {
                                const fs::path f = d / "pipe";
                                EXPECT_EQ(::mkfifo(f.c_str(), 0600), 0);
                                return f;
                            },
                            "not a regular file", true},
                    // Endless: read to its end, it would fill the memory.
                    Refusal{"endless device", [](const fs::path&) { return fs::path("/dev/zero"); },
                            "not a regular file", true},
                    Refusal{"too large",
                            [](const fs::path& d) {
                                test::writeFile(d / "big.json", std::string(1025, ' '));
                                return d / "big.json";
                            },
                            "larger than the 1 KiB a test file may hold", true}),
    [](const testing::TestParamInfo<Refusal>& i) {
        std::string n = i.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST(InputFile, SaysItsLimitsAsAPersonWould) {
    EXPECT_EQ(InputFile::size(4 * InputFile::kMiB), "4 MiB");
    EXPECT_EQ(InputFile::size(512 * 1024), "512 KiB");
    EXPECT_EQ(InputFile::size(300), "300 bytes");
}

// What is shipped stays far inside the limits: a limit a real level comes near is a wrong limit.
TEST(InputFile, ShippedScenesAndMapsHaveTenTimesTheRoomTheyNeed) {
    const fs::path assets = BONQUIL_SOURCE_ASSETS;
    for (const auto& [folder, limit] : {std::pair{"scenes", InputFile::kMaxSceneBytes},
                                        {"prefabs", InputFile::kMaxSceneBytes},
                                        {"levels", InputFile::kMaxMapBytes}})
        for (const auto& entry : fs::directory_iterator(assets / folder)) {
            if (!entry.is_regular_file()) continue;
            EXPECT_LT(entry.file_size() * 10, limit) << entry.path();
        }
}

} // namespace
} // namespace bq
