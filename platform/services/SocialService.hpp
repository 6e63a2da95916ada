#pragma once
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/services/CloudFile.hpp"

namespace bq {

/// The social platform's SDK: initialised once with a completion, then told of every
/// application activation. The local one counts activations in `social.json` of the cloud directory.
class SocialService {
public:
    static constexpr float kInitSeconds = 0.2f; // real time until the completion runs

    explicit SocialService(std::filesystem::path cloudDir);
    [[nodiscard]] bool isInitialised() const { return initialised_; }
    /// `done` runs on the main thread once initialised.
    void init(std::function<void()> done);
    void activateApp();
    [[nodiscard]] int activations() const { return activations_; }

private:
    CloudFile file_;
    bool initialised_ = false;
    bool initialising_ = false;
    int activations_ = 0; // this run's
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace bq
