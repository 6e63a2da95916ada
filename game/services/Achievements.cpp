/*
 * Turns the player's statistics into achievement unlocks. Each check compares a stored number or a
 * level result with a table of thresholds and hands the keys it reaches to unlock(), which looks
 * up the handle and asks the cloud service. The service alone remembers what is unlocked, so
 * checks can repeat without harm and need no state of their own. The handles are built from the
 * service settings at first use, so those settings must be in place before any check runs.
 */
#include "game/services/Achievements.hpp"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "game/common/PrefsKeys.hpp"
#include "game/ui/Demonstration.hpp"
#include "game/ui/ToastManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/services/CloudGameService.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/Services.hpp"

namespace bq {
namespace {

constexpr const char* kTable = "Achievements";

// The order here is the order of all() and of the report. An entry short of kCount would still
// compile but leave a null pointer, from which all() would build a std::string.
constexpr std::array<const char*, Achievements::kCount> kKeys = {
    "Level1Completed",     "Level5Completed",     "Level10Completed",    "Level20Complete",     "Level25Completed",
    "Level30Complete",     "Level35Complete",     "Level40Complete",     "Level45Complete",     "Level50Completed",
    "Level55Complete",     "Jump100Times",        "Jump250Times",        "Jump500Times",        "Jump1000Times",
    "Jump2000Times",       "Jump3000Times",       "Jump5000Times",       "Jump8000Times",       "Saved10Pibbets",
    "Saved100Pibbets",     "Saved50Pibbets",      "Saved250Pibbets",     "Saved500Pibbets",     "Saved850Pibbets",
    "Saved1000Pibbets",    "Checkpoint10Times",   "Checkpoint100Times",  "Checkpoint200Times",  "Checkpoint300Times",
    "Checkpoint400Times",  "Died10Times",         "Died50Times",         "Died100Times",        "BrokenHeart50Times",
    "BrokenHeart100Times", "BrokenHeart200Times", "BrokenHeart300Times", "BrokenHeart500Times", "Fall1000Meters",
    "Fall3000Meters",      "Fall5000Meters",      "Fall10000Meters",     "Untouchable",         "Stage1Complete",
    "Stage2Complete",      "Stage3Complete",      "SlowPoke5",           "SlowPoke10",          "SlowPoke20",
    "Level15Completed",    "Checkpoint800Times",  "Died200Times",        "Died300Times",        "Died500Times",
    "CloudLand10",         "CloudLand50",         "CloudLand100",        "CloudLand200",        "CloudLand400"};

// The key must be spelled as in kKeys; otherwise find() logs an error and nothing is unlocked.
struct Row {
    int threshold;
    const char* key;
};

/// A counter's rows in ascending order of threshold. The numbers in the checkpoint keys are
/// not their thresholds.
struct CounterCheck {
    const char* prefsKey;
    bool atLeast; // cloud landings count from the threshold itself; the others from one above
    // The list only points at its rows. Initialised in braces inside kCounters, the rows live as
    // long as that table; a CounterCheck built in a function and returned would point at dead
    // ones.
    std::initializer_list<Row> rows;
};

// checkCounter() stops at the first row not reached, so a row out of ascending order would block
// the ones after it.
const CounterCheck kCounters[] = {
    {PrefsKeys::JumpCount,
     false,
     {{100, "Jump100Times"},
      {250, "Jump250Times"},
      {500, "Jump500Times"},
      {1000, "Jump1000Times"},
      {2000, "Jump2000Times"},
      {3000, "Jump3000Times"},
      {5000, "Jump5000Times"},
      {8000, "Jump8000Times"}}},
    {PrefsKeys::BirdsCollected,
     false,
     {{10, "Saved10Pibbets"},
      {50, "Saved50Pibbets"},
      {100, "Saved100Pibbets"},
      {250, "Saved250Pibbets"},
      {500, "Saved500Pibbets"},
      {850, "Saved850Pibbets"},
      {1000, "Saved1000Pibbets"}}},
    {PrefsKeys::CheckpointCount,
     false,
     {{10, "Checkpoint10Times"},
      {20, "Checkpoint100Times"},
      {40, "Checkpoint200Times"},
      {80, "Checkpoint300Times"},
      {150, "Checkpoint400Times"},
      {300, "Checkpoint800Times"}}},
    {PrefsKeys::DiedCount,
     false,
     {{10, "Died10Times"},
      {50, "Died50Times"},
      {100, "Died100Times"},
      {200, "Died200Times"},
      {300, "Died300Times"},
      {500, "Died500Times"}}},
    {PrefsKeys::BrokeHeartCount,
     false,
     {{50, "BrokenHeart50Times"},
      {100, "BrokenHeart100Times"},
      {200, "BrokenHeart200Times"},
      {300, "BrokenHeart300Times"},
      {500, "BrokenHeart500Times"}}},
    {PrefsKeys::CloudLandOn,
     true,
     {{10, "CloudLand10"}, {50, "CloudLand50"}, {100, "CloudLand100"}, {200, "CloudLand200"}, {400, "CloudLand400"}}},
};

constexpr Row kFalls[] = {
    {1000, "Fall1000Meters"}, {3000, "Fall3000Meters"}, {5000, "Fall5000Meters"}, {10000, "Fall10000Meters"}};

// Matched by equality in checkCompletion(), so the order of these rows does not matter.
constexpr Row kLevelMilestones[] = {{5, "Level5Completed"},   {10, "Level10Completed"}, {15, "Level15Completed"},
                                    {20, "Level20Complete"},  {25, "Level25Completed"}, {30, "Level30Complete"},
                                    {35, "Level35Complete"},  {40, "Level40Complete"},  {45, "Level45Complete"},
                                    {50, "Level50Completed"}, {55, "Level55Complete"}};

constexpr Row kStages[] = {{28, "Stage1Complete"}, {56, "Stage2Complete"}, {84, "Stage3Complete"}};

// An unknown key gives a null handle; find() has then already logged it.
void unlock(const char* key) {
    if (const Achievement* a = Achievements::find(key)) a->unlock();
}

// Looks up the key first, then the platform within it; either one missing leads to the warning and
// the key itself. It runs while the table is built, so a missing identifier is warned about once
// per run, not at each unlock.
std::string platformId(const std::string& key) {
    const auto& ids = Services::settings().achievementIds;
    if (const auto it = ids.find(key); it != ids.end())
        if (const auto id = it->second.find(Achievements::platform()); id != it->second.end()) return id->second;
    Log::warning("Achievements: \"", key, "\" has no identifier for ", Achievements::platform(),
                 " in the service settings; its key is used");
    return key;
}

void announce(const Achievement& a) {
    Engine* engine = Engine::tryCurrent();
    if (!engine) return;
    // Scenes without toasts (tests, tools) unlock silently rather than grow an empty toast object.
    ToastManager* toasts = engine->findObjectOfType<ToastManager>();
    if (!toasts) return;
    std::string message = LocalizationSettings::getString(kTable, "unlockedToast");
    const std::string name = a.localizedName();
    // The 6 is the length of "{name}". Only the first placeholder is replaced, and a text without
    // one gives way to the bare name, so the toast still says what was unlocked.
    if (const auto at = message.find("{name}"); at != std::string::npos)
        message.replace(at, 6, name);
    else
        message = name;
    toasts->Show(message);
}

} // namespace

// Asks the service each time and keeps no copy, so the answer follows the service's current state.
bool Achievement::isUnlocked() const { return Services::cloud().isUnlocked(id_); }

void Achievement::unlock() const {
    if (Demonstration::running()) return; // the game's play, not the player's
    CloudGameService& cloud = Services::cloud();
    // Asked once: the services keep it; a signed-out player's request is dropped and asked again.
    if (cloud.isUnlocked(id_)) return;
    cloud.unlock(id_);
    // Asked again because the request may have been dropped: the log line and the toast appear
    // only once the service reports the unlock.
    if (cloud.isUnlocked(id_)) {
        Log::info("Achievements: unlocked \"", key_, "\"");
        announce(*this);
    }
}

std::string Achievement::localizedName() const { return LocalizationSettings::getString(kTable, key_); }

std::string Achievement::localizedDescription() const {
    return LocalizationSettings::getString(kTable, key_ + "Description");
}

// Fixed at compile time. The result is the inner key that platformId() looks for in the settings,
// so the spellings must agree.
const char* Achievements::platform() {
#if defined(__ANDROID__)
    return "android";
#elif defined(__APPLE__)
    return "ios";
#else
    return "desktop";
#endif
}

const std::array<Achievement, Achievements::kCount>& Achievements::all() {
    // Achievement has no default constructor, so the array cannot be made empty and then filled.
    // The index sequence expands to make(0), make(1) and so on up to make(59), building each
    // element in place.
    static const std::array<Achievement, kCount> table = [] {
        auto make = [](std::size_t i) { return Achievement(kKeys[i], platformId(kKeys[i])); };
        return [&]<std::size_t... I>(std::index_sequence<I...>) { return std::array<Achievement, kCount>{make(I)...}; }
        (std::make_index_sequence<kCount>{});
    }();
    return table;
}

// The pointer leads into the static table, so it stays valid after the call and the caller must
// not delete it.
const Achievement* Achievements::find(std::string_view key) {
    const auto& table = all();
    const auto it = std::find_if(table.begin(), table.end(), [key](const Achievement& a) { return a.key() == key; });
    if (it != table.end()) return &*it;
    Log::error("Achievements: no achievement \"", key, "\"");
    return nullptr;
}

void Achievements::checkCounter(const char* prefsKey) {
    const auto check = std::find_if(std::begin(kCounters), std::end(kCounters), [prefsKey](const CounterCheck& c) {
        // Compares the text, not the pointers, so a caller's own string with the same letters
        // matches.
        return std::string_view(c.prefsKey) == prefsKey;
    });
    if (check == std::end(kCounters)) {
        Log::error("Achievements: no achievements count \"", prefsKey, "\"");
        return;
    }
    const int count = Engine::current().prefs().getInt(prefsKey, 0);
    for (const Row& row : check->rows) {
        // With 100 jumps the first row fails (100 <= 100) and nothing unlocks; with 101 the first
        // unlocks and 250 ends the loop. For cloud landings 10 is enough, as 10 < 10 is false.
        // Rows passed long ago are asked for again each time, which gives a dropped request
        // another chance.
        if (check->atLeast ? count < row.threshold : count <= row.threshold) return;
        unlock(row.key);
    }
}

// Strictly longer than the threshold: 3000 unlocks only the first row, 3001 the first two.
void Achievements::checkFall() {
    const float longest = Engine::current().prefs().getFloat(PrefsKeys::TotalFallLength, 0.0f);
    for (const Row& row : kFalls)
        if (longest > static_cast<float>(row.threshold)) unlock(row.key);
}

// The limits build on each other: 700 seconds unlocks the first two, and exactly 300 none.
void Achievements::checkSlowCompletion(float levelSeconds) {
    if (levelSeconds > 300) unlock("SlowPoke5");
    if (levelSeconds > 600) unlock("SlowPoke10");
    if (levelSeconds > 1200) unlock("SlowPoke20");
}

// Milestones and stages need the exact level, so finishing 29 does not make up for 28. The
// undamaged one has no upper limit: each level from 41 on can earn it.
void Achievements::checkCompletion(int levelToUnlock, bool damaged) {
    for (const Row& row : kLevelMilestones)
        if (levelToUnlock == row.threshold) unlock(row.key);
    if (levelToUnlock > 40 && !damaged) unlock("Untouchable");
    for (const Row& row : kStages)
        if (levelToUnlock == row.threshold) unlock(row.key);
    if (levelToUnlock == 1) unlock("Level1Completed");
}

// Queries the service for each handle in turn, so the list shows its state at the moment of the
// call.
std::vector<std::string> Achievements::unlockedKeys() {
    std::vector<std::string> out;
    for (const Achievement& a : all())
        if (a.isUnlocked()) out.push_back(a.key());
    return out;
}

} // namespace bq
