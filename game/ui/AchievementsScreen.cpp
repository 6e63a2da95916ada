/*
 * Builds a list of achievement rows from a template object and keeps their texts and colours in
 * step with the achievements table. Enabling subscribes to locale changes, makes the rows if there
 * are none and refreshes them; update then compares the table with the states last shown and
 * refreshes on a difference. Row i always stands for table entry i, so rows and table must keep
 * the same order. Disabling drops the subscription but keeps the rows.
 */
#include "game/ui/AchievementsScreen.hpp"

#include <string>

#include "game/services/Achievements.hpp"
#include "game/ui/MenuIcon.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace bq {
namespace {

// Looks at direct children only and returns the first match, or null. Callers treat null as a part
// the template does not have and skip it.
SceneObject* namedChild(const SceneObject& parent, const std::string& name) {
    for (SceneObject* c : parent.children())
        if (c->name() == name) return c;
    return nullptr;
}

Text* textOf(const SceneObject& row, const char* child) {
    SceneObject* o = namedChild(row, child);
    return o ? o->getComponent<Text>() : nullptr;
}

void setText(const SceneObject& row, const char* child, const std::string& value) {
    if (Text* t = textOf(row, child)) t->setText(value);
}

// Replaces the first occurrence only; a text without the field comes back unchanged, so a
// translation may leave a field out.
std::string replaced(std::string text, const std::string& field, const std::string& value) {
    if (const auto at = text.find(field); at != std::string::npos) text.replace(at, field.size(), value);
    return text;
}

} // namespace

BQ_COMPONENT(AchievementsScreen) {
    type.field("content", &AchievementsScreen::content)
        .field("rowTemplate", &AchievementsScreen::rowTemplate)
        .field("progress", &AchievementsScreen::progress)
        .field("rowHeight", &AchievementsScreen::rowHeight)
        .field("unlockedColor", &AchievementsScreen::unlockedColor)
        .field("lockedColor", &AchievementsScreen::lockedColor)
        .field("unlockedBadge", &AchievementsScreen::unlockedBadge)
        .field("lockedBadge", &AchievementsScreen::lockedBadge)
        .field("unlockedStateColor", &AchievementsScreen::unlockedStateColor)
        .field("lockedStateColor", &AchievementsScreen::lockedStateColor)
        .method("Close", &AchievementsScreen::Close)
        .method("Refresh", &AchievementsScreen::Refresh);
}

void AchievementsScreen::Close() { gameObject().setActive(false); }

SceneObject* AchievementsScreen::row(int index) const {
    return index >= 0 && index < rowCount() ? rows_[static_cast<std::size_t>(index)].get() : nullptr;
}

void AchievementsScreen::onEnable() {
    // The handler holds a handle rather than a bare pointer, so a locale change that finds the
    // component gone does nothing.
    const Handle<AchievementsScreen> self(this);
    subscription_ = LocalizationSettings::selectedLocaleChanged().subscribe([self](const Locale&) {
        if (AchievementsScreen* s = self.get()) s->Refresh();
    });
    // While no row exists, each enabling tries again; once rows exist they are reused.
    if (rows_.empty() && !makeRows()) return;
    Refresh();
}

void AchievementsScreen::update() {
    // The services report the player's unlocks with the cloud load that follows the sign-in,
    // which may come while the screen is up.
    if (rows_.empty()) return;
    const auto& table = Achievements::all();
    // Both sizes bound the loop, because shown_ stays empty until the first Refresh.
    for (std::size_t i = 0; i < table.size() && i < shown_.size(); ++i)
        if (table[i].isUnlocked() != shown_[i]) {
            // One difference is enough, since Refresh rewrites all rows and shown_ together.
            Refresh();
            return;
        }
}

std::vector<bool> AchievementsScreen::unlockedStates() const {
    std::vector<bool> states;
    states.reserve(Achievements::kCount);
    for (const Achievement& a : Achievements::all())
        states.push_back(a.isUnlocked());
    return states;
}

// Pairs with the subscription made in onEnable; without it each showing of the screen would add
// one more handler.
void AchievementsScreen::onDisable() {
    LocalizationSettings::selectedLocaleChanged().unsubscribe(subscription_);
    subscription_ = 0;
}

// Returns false when a needed field is missing or a copy cannot be made. Both fields are checked
// before the list is resized or anything is copied.
bool AchievementsScreen::makeRows() {
    RectTransform* list = content.get();
    if (!list) {
        Log::error("AchievementsScreen on \"", gameObject().name(),
                   "\": field \"content\" is not set; no rows are shown");
        return false;
    }
    SceneObject* original = rowTemplate.get();
    if (!original) {
        Log::error("AchievementsScreen on \"", gameObject().name(),
                   "\": field \"rowTemplate\" is not set; no rows are shown");
        return false;
    }
    const auto& table = Achievements::all();
    // The content is made as tall as all rows together, so the scroll range follows the table: 10
    // entries at a height of 150 give 1500.
    list->sizeDelta.y = rowHeight * static_cast<float>(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SceneObject* made = Engine::current().instantiate(*original, &list->gameObject());
        if (!made) return false;
        made->setName("Row " + table[i].key());
        // Rows are placed downwards by negative offsets: at a height of 150, row 0 sits at 0, row
        // 1 at -150 and row 2 at -300.
        if (auto* rect = made->getComponent<RectTransform>())
            rect->anchoredPosition.y = -rowHeight * static_cast<float>(i);
        // Activated explicitly, so the template itself can stay inactive in the scene.
        made->setActive(true);
        rows_.emplace_back(made);
    }
    return true;
}

void AchievementsScreen::Refresh() {
    const auto& table = Achievements::all();
    // Taken once up front: the rows below are drawn from this snapshot, and update compares
    // against it, so it finds no difference until a state really changes.
    shown_ = unlockedStates();
    int unlocked = 0;
    for (std::size_t i = 0; i < rows_.size() && i < table.size(); ++i) {
        SceneObject* r = rows_[i].get();
        // A row whose object is gone is passed over, and its achievement is then not counted in
        // the progress line either.
        if (!r) continue;
        const Achievement& a = table[i];
        const bool on = shown_[i];
        unlocked += on ? 1 : 0;
        setText(*r, "Name", a.localizedName());
        setText(*r, "Description", a.localizedDescription());
        if (Text* state = textOf(*r, "State")) {
            state->setText(LocalizationSettings::getString("Achievements", on ? "unlocked" : "locked"));
            state->setColor(on ? unlockedStateColor : lockedStateColor);
        }
        if (auto* background = r->getComponent<Image>()) background->setColor(on ? unlockedColor : lockedColor);
        if (SceneObject* badge = namedChild(*r, "Badge")) {
            if (auto* image = badge->getComponent<Image>()) image->setColor(on ? unlockedBadge : lockedBadge);
            if (SceneObject* mark = namedChild(*badge, "Icon"))
                if (auto* icon = mark->getComponent<MenuIcon>()) icon->setIcon(MenuIcon::forAchievement(a.key()), !on);
        }
    }
    if (Text* t = progress.get()) {
        const std::string line = LocalizationSettings::getString("Achievements", "progress");
        // The fields are filled one after the other: with 3 of 10 unlocked, "{count} of {total}
        // unlocked" becomes "3 of {total} unlocked" and then "3 of 10 unlocked".
        t->setText(
            replaced(replaced(line, "{count}", std::to_string(unlocked)), "{total}", std::to_string(table.size())));
    }
}

} // namespace bq
