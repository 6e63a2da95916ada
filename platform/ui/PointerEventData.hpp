#pragma once
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

/// What an interface element learns about the primary pointer with each event. Positions are
/// screen pixels, origin at the top left, like `Input::mousePosition`.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta; // pixels moved since the last frame
    bool dragging = false;
    bool eligibleForClick = false;
    Handle<SceneObject> hovered;     // the topmost raycast target under the pointer
    Handle<SceneObject> pressTarget; // the object that received the press
    Handle<SceneObject> dragTarget;  // the object that receives the drag
};

} // namespace bq
