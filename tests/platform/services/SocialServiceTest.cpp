#include <gtest/gtest.h>

#include <filesystem>

#include "platform/services/MainThreadQueue.hpp"
#include "platform/services/SocialService.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// A run that keeps everything in memory has no cloud directory: the activation is counted, and no
// file appears in the folder the process runs in.
TEST(SocialService, WithoutACloudDirectoryTheCountStaysInMemory) {
    test::TempDir cwd;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path());
    {
        test::TestEngine t({"ServicesSystem"});
        SocialService social{std::filesystem::path()};
        social.init({});
        t.seconds(1);
        ASSERT_TRUE(social.isInitialised());
        social.activateApp();
        EXPECT_EQ(social.activations(), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(cwd.path() / "social.json"));
    std::filesystem::current_path(before);
}

} // namespace
} // namespace bq
