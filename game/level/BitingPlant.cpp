#include "game/level/BitingPlant.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

BQ_COMPONENT(BitingPlant) { type.oldName("Bitingenemy"); }

void BitingPlant::start() { anim = Handle<Animator>(gameObject().getComponent<Animator>()); }

void BitingPlant::onTriggerEnter2D(Collider2D& other) {
    if (other.tag() != "ball") return;
    // The head is drawn with its mouth opening to the right: mirrored, it bites to the left.
    if (auto* sprite = gameObject().getComponent<SpriteRenderer>())
        sprite->flipX = other.gameObject().transform().position().x < transform().position().x;
    if (Animator* a = anim.get()) a->setTrigger("biting");
}

} // namespace bq
