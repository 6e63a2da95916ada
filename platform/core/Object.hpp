#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bq {

/// Identifies a live engine object. Index 0 is never used, so a zero id means none;
/// the generation tells a reused slot from the object that once held it.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    [[nodiscard]] constexpr bool isNull() const { return index == 0; }
};

/// Base of everything a handle can point at (scene objects and components).
/// Registers itself in the process-wide object table on construction and
/// leaves it on destruction, which is what makes handles read as absent.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] ObjectId id() const { return id_; }

    /// The live object with this id, or nullptr once it has been destroyed.
    [[nodiscard]] static Object* find(ObjectId id);
    /// How many objects are alive (tests use it to spot leaks between scenes).
    [[nodiscard]] static std::size_t liveCount();

private:
    ObjectId id_;
};

} // namespace bq
