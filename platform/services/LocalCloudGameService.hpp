#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "platform/services/CloudFile.hpp"
#include "platform/services/CloudGameService.hpp"
#include "platform/services/ServiceSettings.hpp"

namespace bq {

/// The local cloud game services: the player's cloud data in `cloud.json` of the cloud
/// directory (two data directories sharing one cloud directory are two devices of one player).
/// Answers come through the main-thread queue after a short simulated delay; the sign-in
/// switch makes it decline, fail or never answer.
class LocalCloudGameService : public CloudGameService {
public:
    static constexpr float kDelaySeconds = 0.25f; // real time, for each answer

    LocalCloudGameService(std::filesystem::path cloudDir, ServiceSettings::SignIn mode);
    /// Stores a save still waiting for its delay, so that nothing asked for is lost at quit.
    ~LocalCloudGameService() override;

    void initialise(InitOptions options) override;
    void signIn(bool autoCloudLoad) override;
    [[nodiscard]] bool isSignedIn() const override { return signedIn_; }
    void setCloudSaving(bool on) override { cloudSaving_ = on; }
    [[nodiscard]] bool isCloudSavingEnabled() const override { return cloudSaving_; }
    void loadCloud() override;
    void saveCloud() override;
    [[nodiscard]] int savedLevel() const override { return savedLevel_; }
    void setSavedLevel(int level) override { savedLevel_ = level; }
    [[nodiscard]] bool isUnlocked(const std::string& achievement) const override;
    void unlock(const std::string& achievement) override;

private:
    void later(std::function<void()> fn);
    void store();

    CloudFile file_;
    ServiceSettings::SignIn mode_;
    InitOptions options_;
    bool signedIn_ = false;
    bool cloudSaving_ = false;
    bool savePending_ = false;
    int savedLevel_ = 0;
    std::map<std::string, bool> achievements_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace bq
