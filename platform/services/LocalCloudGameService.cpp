/*
 * Imitates a cloud save service on top of a shared JSON file, answering each request after a delay
 * through the main-thread queue. Signing in opens the way to loading and saving; both merge the
 * file with memory, keeping the higher level and the union of unlocked achievements. Saves are
 * only marked as pending at first and written when their delay runs out, or at destruction.
 */
#include "platform/services/LocalCloudGameService.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/services/MainThreadQueue.hpp"

namespace bq {

LocalCloudGameService::LocalCloudGameService(std::filesystem::path cloudDir, ServiceSettings::SignIn mode)
    : file_(cloudDir / "cloud.json", "cloud save"), mode_(mode) {}

LocalCloudGameService::~LocalCloudGameService() {
    if (savePending_) store();
}

// The queued function may outlive this object, so it holds a weak pointer to alive_ and does
// nothing once that is gone. postAfter is for the main thread only, and so are the methods that
// come through here.
void LocalCloudGameService::later(std::function<void()> fn) {
    MainThreadQueue::postAfter(kDelaySeconds, [alive = std::weak_ptr<bool>(alive_), fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

void LocalCloudGameService::initialise(InitOptions options) {
    options_ = options;
    cloudSaving_ = options.cloudSaving;
    // In silent mode even initialised is never raised, so listeners wait without an answer.
    if (mode_ == ServiceSettings::SignIn::Silent) return;
    later([this] { initialised.raise(); });
    if (options.autoSignIn) signIn(options.autoCloudLoad);
}

void LocalCloudGameService::signIn(bool autoCloudLoad) {
    switch (mode_) {
    case ServiceSettings::SignIn::Silent:
        return; // the services never answer
    case ServiceSettings::SignIn::Declined:
    case ServiceSettings::SignIn::Fail:
        later([this] {
            Log::warning("cloud game services: sign-in ",
                         mode_ == ServiceSettings::SignIn::Declined ? "declined by the player" : "failed");
            signInFailed.raise();
        });
        return;
    case ServiceSettings::SignIn::Ok:
        later([this, autoCloudLoad] {
            signedIn_ = true;
            Log::info("cloud game services: signed in");
            if (autoCloudLoad) loadCloud();
        });
        return;
    }
}

// The sign-in state is tested when the delayed answer runs, not at the call. Listeners get false
// when not signed in.
void LocalCloudGameService::loadCloud() {
    later([this] {
        if (!signedIn_) {
            cloudLoaded.raise(false);
            return;
        }
        // Entries that are missing or of the wrong type are passed over. The merge never lowers
        // progress: with level 5 in memory and 3 in the file, 5 stays.
        const nlohmann::json doc = file_.read();
        if (const auto it = doc.find("SavedLevel"); it != doc.end() && it->is_number_integer())
            savedLevel_ = std::max(savedLevel_, it->get<int>());
        if (const auto it = doc.find("achievements"); it != doc.end() && it->is_object())
            for (const auto& [id, unlocked] : it->items())
                if (unlocked.is_boolean() && unlocked.get<bool>()) achievements_[id] = true;
        cloudLoaded.raise(true);
    });
}

void LocalCloudGameService::saveCloud() {
    if (!signedIn_ || !cloudSaving_) return;
    savePending_ = true;
    // Several saves within one delay share a write: the first callback to run stores the latest
    // values and clears the flag, and the later ones find nothing to do.
    later([this] {
        if (savePending_) store();
    });
}

// The merge happens inside the update, on the document just read. If memory holds level 2 and the
// file 7, both end at 7, so setSavedLevel cannot bring the stored level down.
void LocalCloudGameService::store() {
    savePending_ = false;
    // Another device may have saved since, or be saving now: the highest level and every unlock win.
    file_.update([this](nlohmann::json& doc) {
        if (const auto it = doc.find("SavedLevel"); it != doc.end() && it->is_number_integer())
            savedLevel_ = std::max(savedLevel_, it->get<int>());
        doc["SavedLevel"] = savedLevel_;
        nlohmann::json& unlocked = doc["achievements"];
        if (!unlocked.is_object()) unlocked = nlohmann::json::object();
        for (const auto& [id, on] : achievements_)
            if (on) unlocked[id] = true;
    });
}

bool LocalCloudGameService::isUnlocked(const std::string& achievement) const {
    const auto it = achievements_.find(achievement);
    return it != achievements_.end() && it->second;
}

// Ignored when not signed in. It shares savePending_ with saveCloud, so an unlock and a save close
// together end in one write.
void LocalCloudGameService::unlock(const std::string& achievement) {
    if (!signedIn_) return;
    achievements_[achievement] = true;
    savePending_ = true;
    later([this] {
        if (savePending_) store();
    });
}

} // namespace bq
