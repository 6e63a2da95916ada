/*
 * Places its object at the target's position plus the offset on every update, depth included;
 * without a target the object stays put.
 */
#include "game/camera/FollowAtOffset.hpp"

#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(FollowAtOffset) {
    type.oldFieldName("something", "target");
    type.oldName("Follow");
    type.field("target", &FollowAtOffset::target).field("offset", &FollowAtOffset::offset);
}

void FollowAtOffset::update() {
    if (const SceneObject* s = target.get()) transform().setPosition(s->transform().position() + offset);
}

} // namespace bq
