#pragma once
#include <string>
#include <vector>

#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "support/TestEngine.hpp"

namespace bq::test {

/// Records the contact callbacks its object receives, as "enter:other" lines.
class ContactLog : public Component {
public:
    std::vector<std::string> lines;
    std::vector<Vec2> points; // first contact point of each collision callback
    std::vector<Vec2> relativeVelocities;

    void onCollisionEnter2D(const Collision2D& c) override { collision("enter", c); }
    void onCollisionStay2D(const Collision2D& c) override { collision("stay", c); }
    void onCollisionExit2D(const Collision2D& c) override { collision("exit", c); }
    void onTriggerEnter2D(Collider2D& c) override { lines.push_back("tenter:" + c.gameObject().name()); }
    void onTriggerStay2D(Collider2D& c) override { lines.push_back("tstay:" + c.gameObject().name()); }
    void onTriggerExit2D(Collider2D& c) override { lines.push_back("texit:" + c.gameObject().name()); }

    [[nodiscard]] int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines)
            n += l == line ? 1 : 0;
        return n;
    }
    /// The lines with stays left out: the order of what began and ended.
    [[nodiscard]] std::vector<std::string> changes() const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.find("stay") == std::string::npos) out.push_back(l);
        return out;
    }

private:
    void collision(const std::string& phase, const Collision2D& c) {
        lines.push_back(phase + ":" + c.gameObject().name());
        points.push_back(c.point());
        relativeVelocities.push_back(c.relativeVelocity());
    }
};

/// A headless engine with physics and builders for the usual bodies.
class PhysicsScene {
public:
    PhysicsScene() : engine_({"PhysicsSystem"}) {}

    TestEngine& engine() { return engine_; }

    SceneObject& ball(const std::string& name, Vec2 at, float radius = 0.25f, SceneObject* parent = nullptr) {
        SceneObject& o = engine_.make(name, parent);
        o.transform().setPosition({at.x, at.y, 0});
        o.addComponent<Rigidbody2D>();
        o.addComponent<CircleCollider2D>().setRadius(radius);
        return o;
    }

    /// A box with a static body of its own (or a trigger).
    SceneObject& box(const std::string& name, Vec2 at, Vec2 size, bool trigger = false, SceneObject* parent = nullptr) {
        SceneObject& o = engine_.make(name, parent);
        o.transform().setPosition({at.x, at.y, 0});
        auto& c = o.addComponent<BoxCollider2D>();
        c.setSize(size);
        c.setIsTrigger(trigger);
        return o;
    }

    void frames(int n) { engine_.frames(n); }

    /// Runs frames until exactly one more physics step has run.
    void step() {
        const float before = Time::fixedTime();
        while (Time::fixedTime() == before)
            engine_.frames(1);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            step();
    }

private:
    TestEngine engine_;
};

} // namespace bq::test
