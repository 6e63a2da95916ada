#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

/// A polyline of a level map: the way a travelling platform goes. Points are local to the object.
class Path : public Component {
public:
    std::vector<Vec2> points; // world units, relative to the object
    bool closed = false;      // a polygon: the last point joins the first

    [[nodiscard]] Vec2 worldPoint(std::size_t index) const;
};

} // namespace bq
