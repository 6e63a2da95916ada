// Hearts, lives, points and the level's outcome in the run report, so a scripted run can tell
// how the level went.
#include <nlohmann/json.hpp>

#include "game/ball/Ball.hpp"
#include "game/level/Bird.hpp"
#include "game/level/EndLevel.hpp"
#include "game/level/GatePoints.hpp"
#include "game/lives/HeartsManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"

namespace bq {

// Writes the run's outcome into the report as plain values, adding nothing when no engine is
// running. What lives on a scene object (hearts, lives, points needed) is reported only if that
// object is found, while the statics (points, lost, the flags) are written in any scene.
BQ_REPORT_SECTION(report) {
    Engine* engine = Engine::tryCurrent();
    if (!engine) return;
    if (HeartsManager* g = engine->findObjectOfType<HeartsManager>()) {
        report["hearts"] = g->hearts;
        report["lives"] = g->lives;
        report["chances"] = g->chances;
        report["respawns"] = g->respawns;
    }
    if (GatePoints* p = engine->findObjectOfType<GatePoints>()) report["pointsNeeded"] = p->pointsNeeded();
    report["points"] = GatePoints::pointsCollected;
    // The total is the number of birds found, so a scene without birds reports 0 freed of 0.
    const auto birds = engine->findObjectsOfType<Bird>(true);
    int freed = 0;
    for (const Bird* b : birds)
        freed += b->collected() ? 1 : 0;
    report["birds"] = {{"freed", freed}, {"total", static_cast<int>(birds.size())}};
    report["lost"] = HeartsManager::lost;
    report["flags"] = {
        {"justDead", HeartsManager::justDead}, {"stopGame", HeartsManager::stopGame}, {"canMove", Ball::canMove}};
    // With no respawn object set, the "checkpoint" key is left out, so a reader must test for it
    // first.
    if (const SceneObject* at = HeartsManager::respawn.get()) {
        const Vec3 p = at->transform().position();
        report["checkpoint"] = {{"x", p.x}, {"y", p.y}};
    }
}

} // namespace bq
