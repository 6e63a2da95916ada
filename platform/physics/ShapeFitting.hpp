#pragma once
// Our collider outlines as Box2D shapes.

class b2CircleShape;
class b2PolygonShape;
class b2Shape;

namespace bq {

struct ColliderShape;

/// Writes the outline into whichever of the two shapes fits its kind and returns that one.
/// Degenerate boxes become thin ones Box2D accepts; a circle is never smaller than the slop.
const b2Shape* fitShape(const ColliderShape& shape, b2PolygonShape& polygon, b2CircleShape& circle);

} // namespace bq
