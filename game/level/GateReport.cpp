// The level's exit in the run report, so that a scripted run can tell how near the ball came.
#include <nlohmann/json.hpp>

#include "game/level/EndLevel.hpp"
#include "game/lives/HeartsManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"

namespace bq {

BQ_REPORT_SECTION(report) {
    Engine* engine = Engine::tryCurrent();
    SceneObject* gate = engine ? engine->findWithTag("Gate") : nullptr;
    if (!gate) return;
    const Vec3 p = gate->transform().position();
    report["gate"] = {{"x", p.x}, {"y", p.y}};
    const EndLevel* end = gate->getComponent<EndLevel>();
    report["gate"]["open"] = end && end->win;
    report["gate"]["won"] = HeartsManager::won;
}

} // namespace bq
