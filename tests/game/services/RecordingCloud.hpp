#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/services/CloudGameService.hpp"
#include "platform/services/Services.hpp"

namespace bq::test {

/// Cloud game services that answer at once and keep every unlock request, in order. A signed-out
/// player's requests are kept but unlock nothing.
class RecordingCloud : public CloudGameService {
public:
    std::vector<std::string> requests;
    std::set<std::string> unlocked;
    bool signedIn = true;

    /// Installs a fresh one as the running services' provider and returns it.
    static RecordingCloud& install() {
        auto made = std::make_unique<RecordingCloud>();
        RecordingCloud& ref = *made;
        Services::setCloud(std::move(made));
        return ref;
    }

    void initialise(InitOptions) override {}
    void signIn(bool) override {}
    [[nodiscard]] bool isSignedIn() const override { return signedIn; }
    void setCloudSaving(bool) override {}
    [[nodiscard]] bool isCloudSavingEnabled() const override { return true; }
    void loadCloud() override {}
    void saveCloud() override {}
    [[nodiscard]] int savedLevel() const override { return 0; }
    void setSavedLevel(int) override {}
    [[nodiscard]] bool isUnlocked(const std::string& id) const override { return unlocked.contains(id); }
    void unlock(const std::string& id) override {
        requests.push_back(id);
        if (signedIn) unlocked.insert(id);
    }
};

} // namespace bq::test
