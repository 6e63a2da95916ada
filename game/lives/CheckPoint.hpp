#pragma once
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

class AudioData;

/// A trigger that becomes the respawn point the first time the ball enters it. A level's starting
/// checkpoint (`startPoint`) only moves the respawn point and switches its look.
class CheckPoint : public Component {
public:
    Handle<SceneObject> unpassedLook, passedLook, particle;
    std::shared_ptr<AudioData> checkpoint;

    void onTriggerEnter2D(Collider2D& other) override;

    [[nodiscard]] bool passed() const { return pass; }
    [[nodiscard]] bool isStartPoint() const { return startPoint; }

    /// Achievement hook; filled when the achievements exist.
    void checkCheckpointAchievements();

private:
    friend struct CheckPointFields;
    Task ShowInter(Handle<SceneObject> ball);

    bool pass = false;
    bool startPoint = false;
};

} // namespace bq
