#pragma once
// The queue of contact callbacks: filled during and after the step, delivered to the
// components once Box2D is done, so no component runs inside `b2World::Step`.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/Handle.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/physics/Collision2D.hpp"

class b2Contact;

namespace bq {

class Collider2D;
class SceneObject;
struct ContactRecord;

enum class ContactPhase { Enter, Stay, Exit };

/// One callback to make, to both sides: what the contact was like when it was queued.
struct ContactEvent {
    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;
    Handle<Collider2D> a, b;
    Handle<SceneObject> bodyA, bodyB;
    Vec2 relativeVelocity; // a's minus b's
    int pointCount = 0;
    std::array<Vec2, Collision2D::kMaxContacts> points{};
    Vec2 normal; // from a towards b
};

/// Each event goes to the enabled components of the collider's object and, when the collider
/// sits on a child, of its body's object too; a's side first.
class ContactDispatch {
public:
    /// Queues the phase of the recorded contact; `contact`, when given, supplies the current
    /// velocities and points (an enter without it keeps the velocities of its beginning).
    void queue(ContactPhase phase, const ContactRecord& record, b2Contact* contact);
    /// How many events wait: a mark for `flushDying`.
    [[nodiscard]] std::size_t pending() const { return events_.size(); }
    /// Exits queued since `from` that name a collider being destroyed are told now, while it
    /// still exists; by the next step there would be nothing to hand the other side.
    void flushDying(std::size_t from);
    /// Delivers everything queued, including what the callbacks themselves queue.
    void dispatch();
    /// While a scene is torn down nobody is told of the dying.
    void setQuiet(bool quiet) { quiet_ = quiet; }

private:
    static void deliver(const ContactEvent& ev);

    std::vector<ContactEvent> events_;
    bool quiet_ = false;
};

} // namespace bq
