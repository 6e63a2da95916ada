#pragma once
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

class Animator;
class AudioData;
class EndLevel;
class Text;

/// The level's point counter: shows collected over needed and opens the gate once the count
/// reaches the number of birds the level started with.
class GatePoints : public Component {
public:
    /// Points collected in the current level.
    static inline int pointsCollected = 0;

    Handle<SceneObject> gate;
    Handle<Text> ScoreText;
    std::shared_ptr<AudioData> openDoor;

    void start() override;
    void update() override;

    [[nodiscard]] int pointsNeeded() const { return NumberOfPoints_; }

private:
    friend struct GatePointsFields;
    void show();

    int NumberOfPoints_ = 0;
    Handle<Animator> anim;
    Handle<EndLevel> end;
    bool levelWon = false;
};

} // namespace bq
