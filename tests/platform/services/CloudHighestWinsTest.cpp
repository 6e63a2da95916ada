// The local cloud store keeps the furthest level any device reached.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/services/LocalCloudGameService.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

nlohmann::json readCloud(const std::filesystem::path& file) {
    std::ifstream in(file);
    // With exceptions turned off, a missing or broken file gives a discarded value, which is not
    // an object, so the caller's is_object() check reports it.
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(CloudHighestWins, ALowerLevelOfferedToTheCloudNeverLowersIt) {
    test::TestEngine t({"ServicesSystem"});
    const std::filesystem::path dir = t.dataDir() / "cloud";
    std::filesystem::create_directories(dir);
    // Another device of the same player reached level 7.
    std::ofstream(dir / "cloud.json") << R"({"SavedLevel": 7, "achievements": {"far": true}})";

    // The service is built after the file is written, so it starts with a cloud that is already
    // ahead of this device.
    LocalCloudGameService cloud(dir, ServiceSettings::SignIn::Ok);
    cloud.initialise({.cloudSaving = true, .autoSignIn = true, .autoCloudLoad = false});
    t.seconds(1);
    ASSERT_TRUE(cloud.isSignedIn());
    // The save has to merge, not overwrite: levels 3 and 7 give 7, and the achievements near and
    // far are both kept.
    cloud.setSavedLevel(3);
    cloud.unlock("near");
    cloud.saveCloud();
    t.seconds(1);

    const nlohmann::json doc = readCloud(dir / "cloud.json");
    ASSERT_TRUE(doc.is_object()) << "the cloud file stays JSON";
    EXPECT_EQ(doc.value("SavedLevel", 0), 7);
    EXPECT_EQ(cloud.savedLevel(), 7) << "this device learns the furthest level";
    EXPECT_TRUE(doc["achievements"].value("far", false));
    EXPECT_TRUE(doc["achievements"].value("near", false));

    // A higher level does raise it.
    cloud.setSavedLevel(9);
    // The rule is to keep the higher level, not to freeze the stored one: 9 against 7 writes 9.
    cloud.saveCloud();
    t.seconds(1);
    EXPECT_EQ(readCloud(dir / "cloud.json").value("SavedLevel", 0), 9);
}

} // namespace
} // namespace bq
