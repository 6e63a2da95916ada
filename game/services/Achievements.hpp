#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace bq {

/// One achievement of the cloud game services: its key (also its string-table key) and its
/// identifier on the platform the game runs on.
class Achievement {
public:
    Achievement(std::string key, std::string id) : key_(std::move(key)), id_(std::move(id)) {}

    [[nodiscard]] const std::string& key() const { return key_; }
    [[nodiscard]] const std::string& id() const { return id_; }
    /// As the cloud game services last reported it for the signed-in player.
    [[nodiscard]] bool isUnlocked() const;
    /// Asks the cloud game services to unlock it, unless they already report it unlocked, so an
    /// unlock is requested once; a new unlock shows a toast with the localized name.
    void unlock() const;
    /// The localized name and description (table "Achievements", the key and key + "Description").
    [[nodiscard]] std::string localizedName() const;
    [[nodiscard]] std::string localizedDescription() const;

private:
    std::string key_;
    std::string id_;
};

/// The table of the game's 60 achievements and the check bodies their owners call right after the
/// statistic they test has changed. Handles are made once, at the table's first use, with the
/// identifiers of `assets/config/services.json` (the key where a platform has none).
class Achievements {
public:
    static constexpr std::size_t kCount = 60;

    /// Every handle, in the table's order.
    [[nodiscard]] static const std::array<Achievement, kCount>& all();
    /// The handle of `key`; none for an unknown key.
    [[nodiscard]] static const Achievement* find(std::string_view key);
    /// The platform whose identifiers are used: "android", "ios" or "desktop".
    [[nodiscard]] static const char* platform();

    /// A lifetime counter's check ("JumpCount", "BirdsCollected", "CheckpointCount", "DiedCount",
    /// "BrokeHeartCount", "CloudLandOn"): unlocks its rows in ascending order of threshold and stops
    /// at the first that does not hold.
    static void checkCounter(const char* prefsKey);
    /// The longest fall ("TotalFallLength", world units × 50).
    static void checkFall();
    /// A level finished after `levelSeconds` (the gate's `levelEndTimer`).
    static void checkSlowCompletion(float levelSeconds);
    /// Level `levelToUnlock` completed; `damaged`: the ball died in it.
    static void checkCompletion(int levelToUnlock, bool damaged);

    /// The keys the cloud game services report unlocked, in the table's order.
    [[nodiscard]] static std::vector<std::string> unlockedKeys();
};

} // namespace bq
