/*
 * Opens the level's gate once the score reaches the number of objects tagged "Bird" found at
 * start. The score is static and start() sets it back to zero; update() then compares it with that
 * fixed goal on each frame, refreshes the text through show(), and passes the win on to the gate's
 * Animator and EndLevel.
 */
#include "game/level/GatePoints.hpp"

#include "game/audio/AudioData.hpp"
#include "game/level/EndLevel.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

struct GatePointsFields {
    static void describe(TypeBuilder<GatePoints>& type) {
        type.field("gate", &GatePoints::gate)
            .field("ScoreText", &GatePoints::ScoreText)
            .field("openDoor", &GatePoints::openDoor);
    }
};

BQ_COMPONENT(GatePoints) {
    type.oldName("PoenManager");
    GatePointsFields::describe(type);
}

void GatePoints::start() {
    Engine& engine = Engine::current();
    gate = Handle<SceneObject>(engine.find("Gate"));
    if (SceneObject* g = gate.get()) {
        anim = Handle<Animator>(g->getComponent<Animator>());
        end = Handle<EndLevel>(g->getComponent<EndLevel>());
    }
    pointsCollected = 0;
    NumberOfPoints_ = static_cast<int>(engine.findAllWithTag("Bird").size());
    if (!ScoreText.get())
        if (SceneObject* s = engine.find("ScoreText")) ScoreText = Handle<Text>(s->getComponent<Text>());
    if (Text* t = ScoreText.get()) {
        show();
        if (NumberOfPoints_ > 10)
            if (auto* rect = t->gameObject().getComponent<RectTransform>()) rect->sizeDelta.x = 150;
    }
}

void GatePoints::show() {
    if (Text* t = ScoreText.get()) t->setText(std::to_string(pointsCollected) + "/" + std::to_string(NumberOfPoints_));
}

void GatePoints::update() {
    if (Text* t = ScoreText.get()) {
        if (pointsCollected >= 10) t->fontSize = 39;
        show();
    }
    // The goal is inclusive: with 5 birds, 4 returns here and 5 goes on. A level with no birds
    // stands at 0 of 0 and opens on its first update.
    if (pointsCollected < NumberOfPoints_) return;
    if (Animator* a = anim.get()) a->setTrigger("ve");
    // Guards the sound alone; the trigger and `win` are set again on later frames.
    if (!levelWon) {
        levelWon = true;
        if (openDoor)
            if (SceneObject* g = gate.get()) openDoor->Play(g->transform());
    }
    if (EndLevel* e = end.get()) e->win = true;
}

} // namespace bq
