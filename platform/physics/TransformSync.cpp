// Moving bodies with their objects, objects with their bodies, and drawing between steps.
#include "platform/physics/TransformSync.hpp"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/BodyLinks.hpp"
#include "platform/physics/BodyPose.hpp"
#include "platform/physics/BodyWaking.hpp"
#include "platform/physics/Box2DBridge.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/ColliderFixtures.hpp"
#include "platform/physics/FixtureFilter.hpp"
#include "platform/physics/Physics2D.hpp"

namespace bq {

TransformSync::TransformSync(const b2World& world, BodyLinks& links)
    : world_(world), links_(links), matrixVersion_(Physics2D::layerMatrixVersion()) {}

void TransformSync::push(BodyLink& link) {
    const BodyPose p = worldPose(*link.object);
    b2Body& body = *link.body;
    if (!samePose(body, p)) {
        wakeTouching(body, nullptr);
        body.SetTransform(p.position, p.angle);
        if (body.GetType() != b2_staticBody)
            body.SetAwake(true); // SetTransform does not wake
        else
            wakeOverlapping(world_, body);
    }
    // A moved body jumps: nothing to draw in between.
    link.prevPosition = link.currPosition = body.GetPosition();
    link.prevAngle = link.currAngle = body.GetAngle();
}

void TransformSync::sync() {
    const std::uint32_t mv = Physics2D::layerMatrixVersion();
    const bool refilterAll = mv != matrixVersion_;
    matrixVersion_ = mv;
    // Nothing moved since bodies and objects last agreed: static scenery costs nothing.
    if (!refilterAll && Transform::changes() == agreedAt_) return;
    for (auto& lp : links_.all()) {
        BodyLink& link = *lp;
        const std::uint64_t st = chainStamp(*link.object);
        if (st == link.stamp) continue;
        link.stamp = st;
        push(link);
        link.shapesDirty = true;
    }
    reattach_.clear();
    for (auto& lp : links_.all()) {
        BodyLink& link = *lp;
        for (Collider2D* c : link.colliders) {
            const int layer = c->gameObject().layer();
            if (layer != c->layer_ || refilterAll) {
                c->layer_ = layer;
                c->fixture_->SetFilterData(FixtureFilter::filterFor(*c)); // refilters its contacts
                wakeAround(*link.body, c->fixture_);                      // what rested on it may fall now, and it too
            }
            // A collider on the body's own object moves with it: only a move of the object matters.
            if (!link.shapesDirty && &c->gameObject() == link.object) continue;
            const std::uint64_t st = chainStamp(c->gameObject());
            if (st == c->stamp_ && !link.shapesDirty) continue;
            c->stamp_ = st;
            if (BodyLinks::nearestBody(c->gameObject()) != link.rigidbody)
                reattach_.push_back(c); // re-parented
            else
                ColliderFixtures::refreshShape(*c);
        }
        link.shapesDirty = false;
    }
    for (Collider2D* c : reattach_) {
        links_.detach(*c);
        links_.attach(*c);
    }
    agreedAt_ = Transform::changes();
}

bool TransformSync::carriesBodies(const SceneObject& o) {
    for (const SceneObject* ch : o.children())
        if (ch->getComponent<Rigidbody2D>() || carriesBodies(*ch)) return true;
    return false;
}

void TransformSync::writeBack() {
    // What physics moves itself it stamps as agreed; anything else keeps the next sync looking.
    bool agreed = Transform::changes() == agreedAt_;
    // Children first: a parent written after its child carries it, as the hierarchy says.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& lp : links_.all()) {
            BodyLink& link = *lp;
            if (!link.rigidbody || link.body->GetType() == b2_staticBody) continue;
            const bool child = link.object->parent() != nullptr;
            if (child != (pass == 0)) continue;
            const b2Vec2 p = link.body->GetPosition();
            const float a = link.body->GetAngle();
            link.currPosition = p;
            link.currAngle = a;
            if (p == link.prevPosition && a == link.prevAngle) continue;
            Transform& t = link.object->transform();
            const float z = child ? t.position().z : t.localPosition().z;
            t.setPosition({p.x, p.y, z});
            if (a != link.prevAngle) t.setRotation(a * kRadToDeg);
            link.stamp = chainStamp(*link.object);
            for (Collider2D* c : link.colliders)
                c->stamp_ = chainStamp(c->gameObject());
            if (agreed && carriesBodies(*link.object)) agreed = false;
        }
    }
    if (agreed) agreedAt_ = Transform::changes();
}

void TransformSync::interpolate() {
    const float alpha = std::clamp(static_cast<float>(Time::clock().accumulator / Time::kFixedDeltaTime), 0.0f, 1.0f);
    const std::int64_t frame = Time::frameCount();
    for (auto& lp : links_.all()) {
        BodyLink& link = *lp;
        if (!link.rigidbody || !link.rigidbody->interpolate()) continue;
        if (link.prevPosition == link.currPosition && link.prevAngle == link.currAngle) continue;
        if (chainStamp(*link.object) != link.stamp) continue; // game code placed it since the step
        const b2Vec2 p = link.prevPosition + alpha * (link.currPosition - link.prevPosition);
        const float a = link.prevAngle + alpha * (link.currAngle - link.prevAngle);
        link.object->transform().setRenderPose(toVec(p), a * kRadToDeg, frame);
    }
}

} // namespace bq
