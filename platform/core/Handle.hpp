#pragma once
#include <cassert>
#include <type_traits>

#include "platform/core/Object.hpp"

namespace bq {

/// A non-owning reference to a scene object or component that reads as absent
/// once its target is destroyed. Copy freely; it never dangles.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    Handle(T& target) : id_(static_cast<const Object&>(target).id()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : id_(other.id()) {}

    /// The target, or nullptr when it is gone (or the handle was never set).
    [[nodiscard]] T* get() const {
        Object* o = Object::find(id_);
        // Ids are only ever made from a T, so the static cast is safe while the slot matches.
        return o ? static_cast<T*>(o) : nullptr;
    }
    [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* t = get();
        assert(t && "dereferenced an absent handle; test it first");
        return t;
    }
    T& operator*() const { return *operator->(); }

    [[nodiscard]] ObjectId id() const { return id_; }
    void reset() { id_ = {}; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }

private:
    ObjectId id_;
};

} // namespace bq
