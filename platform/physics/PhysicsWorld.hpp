#pragma once
// The Box2D world and the parts around it, held by the physics system, and the fixed step
// that runs them in order.
#include <cstdint>

#include <box2d/b2_world.h>

#include "platform/physics/BodyLinks.hpp"
#include "platform/physics/ContactDispatch.hpp"
#include "platform/physics/ContactRecorder.hpp"
#include "platform/physics/FixtureFilter.hpp"
#include "platform/physics/PhysicsQueries.hpp"
#include "platform/physics/SensorSweep.hpp"
#include "platform/physics/TransformSync.hpp"

namespace bq {

struct PhysicsWorld {
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Sync, carry out `movePosition`, `b2World::Step`, write back, sweep bullets, then deliver
    /// the contacts queued meanwhile.
    void step(float dt);

    // The filter and the listener outlive the world that calls them.
    FixtureFilter filter;
    ContactDispatch dispatch;
    ContactRecorder recorder{dispatch};
    b2World world{b2Vec2(0.0f, -9.81f)};
    BodyLinks links{world};
    TransformSync transforms{world, links};
    SensorSweep sensorSweep{world, links, dispatch};
    PhysicsQueries queries{world};
    std::int64_t steps = 0;
};

} // namespace bq
