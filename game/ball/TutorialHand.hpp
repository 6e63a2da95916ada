#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

class SpriteRenderer;

/// A hand that follows the finger while the player aims, and hides the first-launch hint for the
/// rest of the scene once the player has aimed. A level switches it on with its `useHand` setting.
class TutorialHand : public Component {
public:
    /// The player holds an aim that began on the ball's catch area.
    static inline bool touching = false;

    bool useHand = false;
    Vec2 Offset;                    // from the finger's world point, world units
    Handle<SceneObject> FirstHand;  // the first-launch hint
    Handle<SceneObject> touchPoint; // shown with the hand: the ring where the finger presses

    void start() override;
    void update() override;

    [[nodiscard]] bool clicked() const { return isClicked; }

private:
    Handle<SpriteRenderer> spriteRenderer;
    bool isClicked = false;
};

} // namespace bq
