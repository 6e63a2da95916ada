#pragma once
// Box2D's continuous collision skips sensors: a bullet that crossed a thin trigger within one
// step, and does not touch it now, still visits it (an enter and an exit, queued).
#include <vector>

class b2Fixture;
class b2World;

namespace bq {

class BodyLinks;
class ContactDispatch;

class SensorSweep {
public:
    SensorSweep(const b2World& world, const BodyLinks& links, ContactDispatch& dispatch)
        : world_(world), links_(links), dispatch_(dispatch) {}

    /// After the step, for each bullet from where the step began (`BodyLink::sweepStart`).
    void run();

private:
    static bool touching(const b2Fixture& a, const b2Fixture& b);

    const b2World& world_;
    const BodyLinks& links_;
    ContactDispatch& dispatch_;
    std::vector<b2Fixture*> sensorHits_; // scratch
};

} // namespace bq
