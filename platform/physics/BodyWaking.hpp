#pragma once
// Box2D leaves bodies asleep when what they rest on changes, and `SetTransform` wakes nothing:
// these wake what a change reaches.

class b2Body;
class b2Fixture;
class b2World;

namespace bq {

/// Wakes the bodies touching this one (through `only` when given).
void wakeTouching(b2Body& body, const b2Fixture* only);

/// Wakes what touches the fixture, and the body itself unless it is static.
void wakeAround(b2Body& body, const b2Fixture* fixture);

/// A static body moved onto a sleeping one (a walker's trigger onto a resting ball) makes a
/// contact that Box2D never updates, so it would never touch: wake what it now overlaps.
void wakeOverlapping(const b2World& world, b2Body& body);

} // namespace bq
