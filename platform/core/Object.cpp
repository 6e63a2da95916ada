/*
 * Keeps the process-wide table that maps an ObjectId to a live object. Construction claims a slot,
 * destruction empties it for reuse, and find() compares generations to reject outdated ids.
 */
#include "platform/core/Object.hpp"

#include <cassert>

namespace bq {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

// Slot 0 is reserved so that a zero index means "none".
struct ObjectTable {
    std::vector<Slot> slots{1};
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

ObjectTable& table() {
    static ObjectTable t;
    return t;
}

} // namespace

Object::Object() {
    ObjectTable& t = table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[index];
    s.object = this;
    // Raised on every claim: the first object in slot 1 gets {1, 1}, and after its destruction the
    // next gets {1, 2}. find({1, 1}) then returns nullptr.
    ++s.generation;
    id_ = {index, s.generation};
    ++t.live;
}

Object::~Object() {
    ObjectTable& t = table();
    assert(id_.index < t.slots.size() && t.slots[id_.index].object == this);
    // The generation stays as it is; until the slot is reused, old ids match it but read this
    // nullptr.
    t.slots[id_.index].object = nullptr;
    t.free.push_back(id_.index);
    --t.live;
}

Object* Object::find(ObjectId id) {
    const ObjectTable& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::liveCount() { return table().live; }

} // namespace bq
