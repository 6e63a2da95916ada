#pragma once
#include <string>

#include "platform/core/Color.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

class SceneObject;

/// The game's own picture for its house adverts and rating dialog, built from interface shapes:
/// the forest island under a morning sky, the orange ball in flight with its trail, and a bird.
namespace HouseArt {

/// An element under `parent` placed by anchors (0..1 of the parent), a size and an offset in
/// canvas units; it takes no touch unless given a button.
SceneObject& place(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                   Vec2 sizeDelta = {0, 0}, Vec2 position = {0, 0});

/// A filled shape on an element that lets touches through.
void fill(SceneObject& o, Color color, int shape = 0, float cornerRadius = 16);

/// The forest scene filling `parent`'s rect, which is `height` canvas units high.
void forest(SceneObject& parent, float height);

/// A call-to-action button: a rounded green plank with a dark rim and a bold label.
SceneObject& callToAction(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                          const std::string& label);

} // namespace HouseArt

} // namespace bq
