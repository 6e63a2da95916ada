#pragma once
// A collider's Box2D fixture on its link's body: made, refitted in place, and destroyed.

class b2Body;
class b2Fixture;

namespace bq {

class Collider2D;

/// The collider must already be on a link (`Collider2D::link_`).
struct ColliderFixtures {
    /// A fixture for the outline where the collider stands now, in its body's frame.
    static void build(Collider2D& collider);
    /// Ends the fixture's contacts (their exits are queued) and wakes what rested on it.
    static void destroy(Collider2D& collider);
    /// Fits the fixture to the collider's outline in place, so its contacts go on.
    static void refreshShape(Collider2D& collider);
    /// Friction and bounciness, then the outline.
    static void refit(Collider2D& collider);
    /// A new fixture, for contacts of a new kind (the trigger flag changed).
    static void rebuild(Collider2D& collider);

private:
    static bool hasContacts(const b2Body& body, const b2Fixture& f);
};

} // namespace bq
