// 200 dynamic balls dropped through 500 static pegs and floor pieces, 300 steps (6 s), through our
// physics layer and through bare Box2D with the same bodies, taking turns. Each iteration starts
// from fresh worlds so both sides simulate the same states; only the steps are timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include <box2d/box2d.h>

#include "Goal.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace {

constexpr int kDynamic = 200;
constexpr int kStatic = 500;
constexpr int kSteps = 300;
constexpr float kStep = 0.02f;
constexpr float kRadius = 0.2f;

struct Placement {
    b2Vec2 position;
    b2Vec2 halfSize; // statics only
};

// 480 pegs in a staggered grid, 20 floor and wall pieces; balls in a block above.
Placement staticAt(int i) {
    if (i < 480) {
        const int row = i / 24, col = i % 24;
        return {{-12.0f + col * 1.0f + (row % 2) * 0.5f, 2.0f + row * 0.8f}, {0.1f, 0.1f}};
    }
    const int k = i - 480;
    if (k < 16) return {{-15.0f + k * 2.0f, 0.0f}, {1.0f, 0.25f}};
    return {{k % 2 ? 16.0f : -16.0f, 8.0f + (k - 16) / 2 * 8.0f}, {0.25f, 4.0f}};
}

b2Vec2 dynamicAt(int i) { return {-10.0f + (i % 40) * 0.5f, 20.0f + (i / 40) * 0.6f}; }

std::unique_ptr<bq::Engine> ourWorld() {
    bq::EngineConfig config;
    config.allSystems = false;
    config.systems = {"PhysicsSystem"};
    auto engine = std::make_unique<bq::Engine>(config);
    bq::Scene& scene = engine->activeScene();
    for (int i = 0; i < kStatic; ++i) {
        const Placement p = staticAt(i);
        bq::SceneObject& o = scene.createObject("peg");
        o.transform().setPosition({p.position.x, p.position.y, 0});
        o.addComponent<bq::BoxCollider2D>().setSize({2 * p.halfSize.x, 2 * p.halfSize.y});
    }
    for (int i = 0; i < kDynamic; ++i) {
        bq::SceneObject& o = scene.createObject("ball");
        o.transform().setPosition({dynamicAt(i).x, dynamicAt(i).y, 0});
        o.addComponent<bq::Rigidbody2D>();
        o.addComponent<bq::CircleCollider2D>().setRadius(kRadius);
    }
    return engine;
}

std::unique_ptr<b2World> bareWorld() {
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    for (int i = 0; i < kStatic; ++i) {
        const Placement p = staticAt(i);
        b2BodyDef def;
        def.position = p.position;
        b2Body* body = world->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(p.halfSize.x, p.halfSize.y);
        body->CreateFixture(&box, 0.0f)->SetFriction(0.4f);
    }
    for (int i = 0; i < kDynamic; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = dynamicAt(i);
        def.angularDamping = 0.05f; // our layer's default
        b2Body* body = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1.0f / (b2_pi * kRadius * kRadius); // mass 1, as our layer sets it
        fd.friction = 0.4f;
        body->CreateFixture(&fd);
    }
    return world;
}

// Both sides take turns within each iteration, so a machine that slows down slows both alike.
void BM_PhysicsStepAgainstBareBox2D(benchmark::State& state) {
    bq::Log::setEchoToStderr(false);
    bq::bench::Stopwatch ours, bare;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = ourWorld();
        bq::PhysicsSystem& physics = *engine->system<bq::PhysicsSystem>();
        auto world = bareWorld();
        state.ResumeTiming();

        ours.start();
        for (int s = 0; s < kSteps; ++s)
            physics.fixedStep(kStep);
        ours.stop();
        bare.start();
        for (int s = 0; s < kSteps; ++s)
            world->Step(kStep, 8, 3);
        bare.stop();

        state.PauseTiming();
        engine.reset();
        world.reset();
        state.ResumeTiming();
    }
    const double steps = static_cast<double>(kSteps) * static_cast<double>(state.iterations());
    state.counters["ours_step_us"] = ours.totalMs() * 1000 / steps;
    state.counters["bare_step_us"] = bare.totalMs() * 1000 / steps;
    state.counters["ratio"] = ours.totalMs() / bare.totalMs();
    bq::bench::goal(state, "physics step vs bare Box2D", ours.totalMs() / bare.totalMs(), 1.3);
}
BENCHMARK(BM_PhysicsStepAgainstBareBox2D)->Unit(benchmark::kMillisecond);

} // namespace
