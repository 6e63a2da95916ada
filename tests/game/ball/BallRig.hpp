#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ball/Ball.hpp"
#include "game/ball/TrajectoryController.hpp"
#include "game/ball/TutorialHand.hpp"
#include "game/camera/FollowCamera.hpp"
#include "game/lives/HeartsManager.hpp"
#include "game/ui/PauseMenu.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "support/TestEngine.hpp"

namespace bq::test {

/// A fixture scene of tests/data/ball (or assets) loaded into a headless engine with the systems
/// the ball needs, the shared flags as a fresh run has them, and pointer scripts in world units.
class BallRig {
public:
    explicit BallRig(const std::string& fixture, EngineConfig config = {})
        : t_({"InputSystem", "PhysicsSystem", "AnimSystem", "AudioSystem"}, config) {
        Ball::canMove = true;
        Ball::restingUnaimed = true;
        Ball::jumping = false;
        FollowCamera::following = true;
        HeartsManager::justDead = false;
        HeartsManager::stopGame = false;
        TutorialHand::touching = false;
        Input::reset();
        t_.engine().loadSceneNow(std::filesystem::path(fixture));
    }
    static std::string data(const std::string& name) { return std::string(BONQUIL_TEST_DATA) + "/ball/" + name; }

    TestEngine& engine() { return t_; }
    SceneObject& ball() { return *t_.engine().findWithTag("ball"); }
    Ball& ballController() { return *ball().getComponent<Ball>(); }
    Rigidbody2D& body() { return *ball().getComponent<Rigidbody2D>(); }
    BallTrajectory::TrajectoryController& preview() {
        return *ball().getComponentInChildren<BallTrajectory::TrajectoryController>();
    }
    Vec2 ballAt() { return ball().transform().position().xy(); }
    /// No countdown and no glide to the gate: the ball is free from the first frame.
    void skipOpening() {
        FollowCamera& follow = *t_.engine().find("Main Camera")->getComponent<FollowCamera>();
        follow.countdownValue = 0;
        follow.lerpTime = 0;
    }

    /// Takes the hearts manager away, so that a hard landing hurts nothing (tests of the flight itself).
    void noHearts() {
        if (auto* hearts = t_.engine().find("Main Camera")->getComponent<HeartsManager>()) hearts->destroy();
    }

    /// Plays pointer events: {seconds from now, "down"/"move"/"up", world x, world y}.
    struct Event {
        float after;
        const char* type;
        Vec2 at;
    };
    void play(const std::vector<Event>& events) {
        nlohmann::json list = nlohmann::json::array();
        InputSystem& input = *t_.engine().system<InputSystem>();
        for (const Event& e : events)
            list.push_back({{"t", input.scriptTime() + e.after},
                            {"type", e.type},
                            {"x", e.at.x},
                            {"y", e.at.y},
                            {"space", "world"}});
        input.play(InputScript::parse({{"events", list}}, "test"), "test");
    }
    /// Touches the ball, drags to `to` and holds there until `release` seconds from now.
    void drag(Vec2 to, float release = 0.4f) {
        const Vec2 b = ballAt();
        play({{0.05f, "down", b}, {0.15f, "move", Vec2::lerp(b, to, 0.5f)}, {0.25f, "move", to}, {release, "up", to}});
    }
    /// Easy mode on, and kept on when the level's panels start (they set it from their default).
    void easyMode() {
        for (PauseMenu* menu : t_.engine().findObjectsOfType<PauseMenu>(true))
            menu->defaultEasyModeValue = true;
        PauseMenu::setEasyMode(true);
    }
    void seconds(float s) { t_.seconds(s); }
    void frames(int n) { t_.frames(n); }

private:
    TestEngine t_;
};

} // namespace bq::test
