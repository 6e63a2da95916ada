/*
 * Each update places the object at the followed object's position plus the offset; an empty handle
 * leaves it still.
 */
#include "game/camera/Follow.hpp"

#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(Follow) { type.field("something", &Follow::something).field("offset", &Follow::offset); }

void Follow::update() {
    if (const SceneObject* s = something.get()) transform().setPosition(s->transform().position() + offset);
}

} // namespace bq
