#include "game/camera/FollowAtOffset.hpp"

#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(FollowAtOffset) { type.oldName("Follow"); type.field("something", &FollowAtOffset::something).field("offset", &FollowAtOffset::offset); }

void FollowAtOffset::update() {
    if (const SceneObject* s = something.get()) transform().setPosition(s->transform().position() + offset);
}

} // namespace bq
