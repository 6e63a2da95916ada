#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

class SpriteRenderer;

/// A touch marker: shown where `CreateIcon` puts it, hidden again when the touch ends.
class TouchIcon : public Component {
public:
    Handle<SpriteRenderer> icon;
    Handle<SceneObject> ball; // found by the tag "ball" at start

    void start() override;
    void update() override;

    /// Hides the marker; its object stays.
    void DestroyIcon();
    /// Shows the marker at a world point.
    void CreateIcon(Vec2 touchpos);
};

} // namespace bq
