#pragma once
// Box2D's contact listener: keeps a record of every live contact and queues what its begin and
// end mean. It only records and queues; nothing here runs a component or changes the world.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "platform/physics/ContactRecord.hpp"

namespace bq {

class ContactDispatch;

class ContactRecorder final : public b2ContactListener {
public:
    explicit ContactRecorder(ContactDispatch& dispatch) : dispatch_(dispatch) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    /// Hands a contact with an effector's collider to the one-way decision.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    /// After the step: an enter for each new contact, a stay for each going on, and an exit
    /// for a held one a surface has since let through.
    void collectEnterStay();

private:
    ContactDispatch& dispatch_;
    std::vector<ContactRecord> contacts_; // order follows Box2D's, so runs repeat
    using ContactIndex = std::unordered_map<const b2Contact*, std::size_t>;
    ContactIndex index_;
    std::vector<ContactIndex::node_type> spareIndexNodes_; // ended contacts' entries, so a new one allocates nothing
};

} // namespace bq
