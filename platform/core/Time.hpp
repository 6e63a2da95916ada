#pragma once
#include <cstdint>

namespace bq {

/// The game clock. Scaled time stops while the time scale is 0; unscaled time never does.
/// Headless runs advance a virtual clock of 1/60 s per frame so runs repeat exactly.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f; // seconds per physics step
    static constexpr float kVirtualFrame = 1.0f / 60.0f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f; // caps a long hitch

    [[nodiscard]] static float time();      // scaled seconds since start
    [[nodiscard]] static float deltaTime(); // scaled frame time; the fixed step inside fixedUpdate
    [[nodiscard]] static float unscaledTime();
    [[nodiscard]] static float unscaledDeltaTime();
    [[nodiscard]] static float fixedDeltaTime() { return kFixedDeltaTime; }
    [[nodiscard]] static float fixedTime();
    [[nodiscard]] static float timeScale();
    static void setTimeScale(float scale);
    [[nodiscard]] static float timeSinceLevelLoad();
    [[nodiscard]] static float unscaledTimeSinceLevelLoad();
    [[nodiscard]] static std::int64_t frameCount();
    /// True while the engine runs fixed steps (fixedUpdate, physics, contact callbacks).
    [[nodiscard]] static bool inFixedStep();

    /// The engine's side: not for components.
    struct Clock {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        double levelLoadTime = 0, levelLoadUnscaled = 0;
        std::int64_t frameCount = 0;
        bool inFixedStep = false;
        double accumulator = 0;
    };
    static Clock& clock();
};

} // namespace bq
