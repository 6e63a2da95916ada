#pragma once
#include <string>

#include "platform/core/Signal.hpp"

namespace bq {

/// The platform's cloud game services: sign-in, a cloud-saved integer and achievements.
/// Its events are raised on the main thread.
class CloudGameService {
public:
    struct InitOptions {
        bool cloudSaving = true;
        bool autoSignIn = false;
        bool autoCloudLoad = true;
    };

    virtual ~CloudGameService() = default;
    virtual void initialise(InitOptions options) = 0;
    virtual void signIn(bool autoCloudLoad) = 0;
    [[nodiscard]] virtual bool isSignedIn() const = 0;
    virtual void setCloudSaving(bool on) = 0;
    [[nodiscard]] virtual bool isCloudSavingEnabled() const = 0;
    /// Asynchronous: `cloudLoaded` follows.
    virtual void loadCloud() = 0;
    /// Asynchronous: the values set since are stored (highest wins for `SavedLevel`).
    virtual void saveCloud() = 0;

    /// `SavedLevel`: the highest value wins, initially 0.
    [[nodiscard]] virtual int savedLevel() const = 0;
    virtual void setSavedLevel(int level) = 0;

    [[nodiscard]] virtual bool isUnlocked(const std::string& achievement) const = 0;
    virtual void unlock(const std::string& achievement) = 0;

    Signal<> initialised;
    Signal<> signInFailed;
    Signal<bool> cloudLoaded; // true when the load succeeded
};

} // namespace bq
