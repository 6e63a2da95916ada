#pragma once
#include <vector>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Animator;
class SkeletonAnimation;

/// Advances every live animator and skeletal animation once a frame, after the frame's updates,
/// delayed calls and tweens: on game time, or on real time for those set to `unscaledTime`
/// (menus that move while the game is paused).
class AnimSystem : public EngineSystem {
public:
    explicit AnimSystem(Engine& engine);
    [[nodiscard]] const char* systemName() const override { return "AnimSystem"; }
    void afterUpdate() override;
    void report(nlohmann::json& out) const override;

    /// The running engine's system, or nullptr when it was not made.
    [[nodiscard]] static AnimSystem* current();

    // Components join while live (enabled on an active object).
    void add(Animator& a);
    void remove(Animator& a);
    void add(SkeletonAnimation& s);
    void remove(SkeletonAnimation& s);

private:
    std::vector<Handle<Animator>> animators_;
    std::vector<Handle<SkeletonAnimation>> skeletons_;
};

} // namespace bq
