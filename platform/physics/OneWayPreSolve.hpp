#pragma once
// The one-way surface's choice, made in Box2D's pre-solve: hold what meets the surface from its
// up side, let everything else through for the rest of the contact's life.

class b2Contact;

namespace bq {

struct ContactRecord;

/// Decides (or keeps deciding) a contact with a collider used by an effector. Decided once per
/// contact, again only when the effector changes; a passing contact stays disabled.
void preSolveOneWay(b2Contact& contact, ContactRecord& record);

} // namespace bq
