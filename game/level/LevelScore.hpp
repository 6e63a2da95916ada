#pragma once
#include "game/common/LevelRecords.hpp"
#include "platform/core/Component.hpp"

namespace bq {

/// The level's score: the shots taken since it started, and at the win the stars earned against
/// the level's par (the shots of its proved solution, a map property) and the best records beaten.
class LevelScore : public Component {
public:
    /// Launches since the level (re)started; the ball counts each one.
    static inline int shots = 0;

    int par = 0; // shots of the level's proved solution; 0 when it is not known

    /// How the won run went; `won` stays false until the gate takes the ball.
    struct Outcome {
        bool won = false;
        int stars = 0;
        int shots = 0;
        float seconds = 0;
        LevelRecords::Beaten beaten;
    };

    void awake() override;

    /// The gate took the ball after `seconds` in the level: the stars and records are kept.
    void win(float seconds, bool keptHearts);
    [[nodiscard]] const Outcome& outcome() const { return outcome_; }

private:
    Outcome outcome_;
};

} // namespace bq
