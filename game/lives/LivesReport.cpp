// Hearts, lives, points and the level's outcome in the run report, so a scripted run can tell
// how the level went.
#include <nlohmann/json.hpp>

#include "game/ball/Krug.hpp"
#include "game/level/EndLevel.hpp"
#include "game/level/PoenManager.hpp"
#include "game/level/coinFlay.hpp"
#include "game/lives/GameManager1.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"

namespace bq {

// Reads the live objects each time a report is made. The heart and life entries are left out when
// the scene has no GameManager1, while points, lost and the flags are static and are written
// whenever an engine exists.
BQ_REPORT_SECTION(report) {
    Engine* engine = Engine::tryCurrent();
    if (!engine) return;
    if (GameManager1* g = engine->findObjectOfType<GameManager1>()) {
        report["hearts"] = g->hearts;
        report["lives"] = g->numberOfLifes;
        report["chances"] = g->chances;
        report["respawns"] = g->respawns;
    }
    if (PoenManager* p = engine->findObjectOfType<PoenManager>()) report["pointsNeeded"] = p->pointsNeeded();
    report["points"] = PoenManager::poeni;
    const auto birds = engine->findObjectsOfType<coinFlay>(true);
    int freed = 0;
    for (const coinFlay* b : birds)
        freed += b->collected() ? 1 : 0;
    // With five birds of which two are collected, this reads freed 2 and total 5.
    report["birds"] = {{"freed", freed}, {"total", static_cast<int>(birds.size())}};
    report["lost"] = GameManager1::lost;
    report["flags"] = {{"justDead", GameManager1::justDead}, {"stopGame", GameManager1::stopGame}, {"canMove", Krug::canMove}};
    // Before a checkpoint is taken the handle is the ball itself, so this entry then gives the
    // ball's current position.
    if (const SceneObject* at = GameManager1::respawn.get()) {
        const Vec3 p = at->transform().position();
        report["checkpoint"] = {{"x", p.x}, {"y", p.y}};
    }
}

} // namespace bq
