/*
 * Converts a stored local point to world space through the object's current transform; `at` throws
 * for an index past the end.
 */
#include "game/level/Path.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"

namespace bq {

BQ_COMPONENT(Path) { type.field("points", &Path::points).field("closed", &Path::closed); }

Vec2 Path::worldPoint(std::size_t index) const { return transform().transformPoint(points.at(index)); }

} // namespace bq
