#pragma once
#include <cstddef>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Path;
class Rigidbody2D;

/// Moves its kinematic body along a `Path` at a steady speed: back and forth, or round and round
/// (`loop`, or a closed path). What rides it is carried as its child, not by friction.
class PathTraveller : public Component {
public:
    Handle<Path> path; // authored
    float speed = 2;   // authored: world units per second
    bool loop = false; // authored: from the last point straight back to the first

    void start() override;
    void fixedUpdate() override;

    /// The point the platform is heading for, and the direction along the path (+1 or -1).
    [[nodiscard]] std::size_t target() const { return target_; }

private:
    std::size_t target_ = 1;
    int direction_ = 1;
    bool warned_ = false;
};

} // namespace bq
