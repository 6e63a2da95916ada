#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/InputScript.hpp"

namespace bq {

class Engine;

/// Plays a level's proved solution as a demonstration: the level loads afresh, its solution
/// script moves the ball, a banner says so, and the player's progress stays as it was (the
/// preferences in scratch, no analytics, no achievements, no cloud save). A tap ends it, and so
/// do the gate and a lost level; the game then goes back where the player came from.
class Demonstration : public EngineSystem {
public:
    explicit Demonstration(Engine& engine) : engine_(engine) {}
    [[nodiscard]] const char* systemName() const override { return "Demonstration"; }
    void sceneLoaded(Scene& scene) override;
    void afterUpdate() override;
    void report(nlohmann::json& out) const override;
    void shutdown() override;

    /// The solution script of level `level` (1 to 84) that the game ships.
    [[nodiscard]] static std::filesystem::path solutionOf(int level);
    /// Level `level` has a solution to show.
    [[nodiscard]] static bool available(int level);
    /// Loads level `level` as a demonstration; `returnTo` is the build index loaded when it ends.
    /// False, with a logged error, when the level has no solution that can be played.
    static bool begin(int level, int returnTo);
    /// A demonstration is playing: nothing of it may count as the player's.
    [[nodiscard]] static bool running();

    /// Seconds after the gate takes the ball before the demonstration ends: the door closes at
    /// 1.5 s, and the win panel (due at 2.5 s) is not the player's.
    static constexpr float kAfterGateSeconds = 2;
    /// The object of the level that shows while a demonstration plays.
    static constexpr const char* kBannerName = "DemonstrationBanner";

private:
    void end(const char* why);
    void showBanner(Scene& scene, bool shown);

    Engine& engine_;
    struct Request {
        int level = 0, returnTo = 0;
        InputScript script;
    };
    std::optional<Request> pending_;
    bool running_ = false;
    int level_ = 0, returnTo_ = 0;
    std::optional<double> gateAt_; // unscaled time the gate took the ball
    bool atGate_ = false;
    int shown_ = 0, ended_ = 0;
    std::string endedBy_;
    Handle<SceneObject> banner_;
};

} // namespace bq
