/*
 * Turns the scroll value of the stage pages into a stage number and starts tweens that carry the
 * artwork to match. On start it replays the value stored in the preferences, so the scene opens on
 * the remembered page. SwitchPage picks the stage, rebinds the title, starts the fades, then hands
 * the top and bottom sets to slide. Fades and slides use the same duration, so they run side by
 * side.
 */
#include "game/ui/StageTransitionMgr.hpp"

#include "game/common/PrefsKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/Tween.hpp"
#include "platform/locale/LocalizeStringEvent.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

struct StageTransitionMgrFields {
    static void describe(TypeBuilder<StageTransitionMgr>& type) {
        type.field("fadeSpeed", &StageTransitionMgr::fadeSpeed)
            .field("stage1Top", &StageTransitionMgr::stage1Top)
            .field("stage1Bot", &StageTransitionMgr::stage1Bot)
            .field("stage1Top1", &StageTransitionMgr::stage1Top1)
            .field("stage1Bot1", &StageTransitionMgr::stage1Bot1)
            .field("stage1Top2", &StageTransitionMgr::stage1Top2)
            .field("stage1Bot2", &StageTransitionMgr::stage1Bot2)
            .field("stageTitle", &StageTransitionMgr::stageTitle)
            .field("forestIsland", &StageTransitionMgr::forestIsland)
            .field("skyCastle", &StageTransitionMgr::skyCastle)
            .field("fullMoon", &StageTransitionMgr::fullMoon);
    }
};

BQ_COMPONENT(StageTransitionMgr) { StageTransitionMgrFields::describe(type); }

namespace {
// Must stay outside 0 to kStages - 1: the loops compare each index with it, and a value that
// equals none sends all the artwork away.
constexpr int kNoStage = 10;
constexpr int kStages = 3;

// The artwork fades as a whole: its canvas group when it has one (the decoration drawn on it
// goes with it), else its image.
Fadeable* fadeTarget(SceneObject& art) {
    if (auto* group = art.getComponent<CanvasGroup>()) return group;
    return art.getComponent<Image>();
}
} // namespace

void StageTransitionMgr::start() { SwitchPage(Engine::current().prefs().getFloat(PrefsKeys::scrollReached, 0), false); }

// The ranges leave gaps between pages: 0.5 selects stage 1, while 0.15 or 0.65 falls between two
// pages and selects none.
void StageTransitionMgr::SwitchPage(float index, bool isLastPage) {
    int stage = kNoStage;
    const LocalizedString* title = nullptr;
    if (index < 0.1f) {
        stage = 0;
        title = &forestIsland;
    } else if (index > 0.2f && index < 0.6f) {
        stage = 1;
        title = &skyCastle;
    } else if (index > 0.7f && index < 1.2f) {
        stage = 2;
        title = &fullMoon;
    } else if (isLastPage) {
        // Leaves before shown_ is written, so shownStage() still names the stage that is on
        // screen.
        return;
    }
    shown_ = stage == kNoStage ? -1 : stage;

    // With no stage selected the title keeps its last text.
    if (title) {
        Text* t = stageTitle.get();
        auto* binding = t ? t->gameObject().getComponent<LocalizeStringEvent>() : nullptr;
        if (binding)
            binding->setStringReference(*title);
        else
            Log::error("StageTransitionMgr on \"", gameObject().name(),
                       "\": field \"stageTitle\" is not set or has no LocalizeStringEvent");
    }
    for (int i = 0; i < kStages; ++i)
        for (const auto* art : {&stage1Top, &stage1Bot}) {
            SceneObject* o = i < static_cast<int>(art->size()) ? (*art)[static_cast<std::size_t>(i)].get() : nullptr;
            if (!o) continue; // reported by the slide below
            if (Fadeable* f = fadeTarget(*o)) {
                // Ends the fade still running from an earlier switch, so two tweens do not pull
                // the same alpha in opposite directions.
                Tweens::kill(dynamic_cast<Object&>(*f));
                Tweens::fade(*f, i == stage ? 1.0f : 0.0f, fadeSpeed);
            }
        }
    slide(stage1Top, stage1Top1, stage1Top2, "stage1Top", stage);
    slide(stage1Bot, stage1Bot1, stage1Bot2, "stage1Bot", stage);
}

void StageTransitionMgr::slide(const std::vector<Handle<SceneObject>>& art,
                               const std::vector<Handle<SceneObject>>& shown,
                               const std::vector<Handle<SceneObject>>& away, const char* field, int stage) {
    for (int i = 0; i < kStages; ++i) {
        const auto at = static_cast<std::size_t>(i);
        SceneObject* o = at < art.size() ? art[at].get() : nullptr;
        // For stage 1, artwork 1 heads for its shown position while 0 and 2 head for their away
        // positions.
        const auto& targets = i == stage ? shown : away;
        SceneObject* to = at < targets.size() ? targets[at].get() : nullptr;
        if (!o || !to) {
            Log::error("StageTransitionMgr on \"", gameObject().name(), "\": field \"", field, "\" (or its positions) ",
                       "has no object for stage ", i);
            continue;
        }
        // The slide is tracked on the scene object and the fade on its component, so each is ended
        // through its own target.
        Tweens::kill(*o);
        Tweens::move(*o, to->transform().position(), fadeSpeed);
    }
}

} // namespace bq
