#pragma once
#include <string>
#include <vector>

#include "platform/core/EngineSystem.hpp"

namespace bq {

class Engine;

/// Watches a level's resting views (the ball and the camera still, the opening over): a bird or the
/// gate drawn under an interface element that shows then (the hearts, the pause button, a hint
/// card, the video panel), or cut by the screen's top edge, is listed in the report's
/// "hudOverlaps", once per pair, so a designer's check can warn about it.
class HudClearance : public EngineSystem {
public:
    struct Overlap {
        std::string object;  // the bird's or the gate's name
        std::string kind;    // "bird" or "gate"
        std::string element; // the interface element's name
        float time = 0;      // seconds of play when first seen
        float x = 0, y = 0;  // the object's place, world units
    };

    /// What `element` says of an object that the screen's top edge cuts.
    static constexpr const char* kTopEdge = "top edge";
    static constexpr float kStill = 0.002f; // world units a frame below which the camera rests
    /// An element wider or taller than this share of the screen is a panel or a cover, not the HUD.
    static constexpr float kLargestShare = 0.6f;

    explicit HudClearance(Engine& engine) : engine_(engine) {}
    [[nodiscard]] const char* systemName() const override { return "HudClearance"; }
    void afterLateUpdate() override;
    void sceneLoaded(Scene&) override;
    void report(nlohmann::json& out) const override;

    /// What lies under what in the view drawn now, whether or not the ball rests.
    [[nodiscard]] static std::vector<Overlap> overlapsNow(Engine& engine);
    [[nodiscard]] const std::vector<Overlap>& found() const { return found_; }

private:
    [[nodiscard]] bool restingView();

    Engine& engine_;
    std::vector<Overlap> found_;
    float lastX_ = 0, lastY_ = 0;
    bool haveLast_ = false;
};

} // namespace bq
