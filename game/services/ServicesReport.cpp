// The exit report's `services` section: what the start-up, the adverts and the cloud came to.
#include "game/common/PrefsKeys.hpp"
#include "game/services/AdService.hpp"
#include "game/services/GameRemote.hpp"
#include "platform/core/Engine.hpp"
#include "platform/services/CloudGameService.hpp"
#include "platform/services/Services.hpp"

namespace bq {

// Builds the section in a local object and moves it into the report at the end. The scene may hold
// no GameRemote or AdService by then, so each value read from them has a fallback.
BQ_REPORT_SECTION(report) {
    Engine& engine = Engine::current();
    nlohmann::json s;
    const GameRemote* remote = engine.findObjectOfType<GameRemote>(true);
    s["signedIn"] = Services::cloud().isSignedIn();
    // A static member, so it is reported even without an instance.
    s["canSaveData"] = GameRemote::canSaveData;
    s["gettedData"] = remote && remote->gotData();
    // null marks a missing GameRemote, which differs from a record that merely holds its defaults.
    s["remote"] = remote ? remote->dataRemote.toJson() : nlohmann::json(nullptr);
    s["prompts"] = {{"force", remote && remote->forcePromptShown()}, {"soft", remote && remote->softPromptShown()}};
    const AdService* ads = engine.findObjectOfType<AdService>(true);
    // Without an AdService the counts are those of a default-constructed Counts.
    const AdService::Counts counts = ads ? ads->counts() : AdService::Counts{};
    s["ads"] = {{"interstitialsShown", counts.interstitialsShown},
                {"rewardedShown", counts.rewardedShown},
                {"rewardsEarned", counts.rewardsEarned},
                {"bannerShown", counts.bannerShown},
                {"lastInterTime", ads ? ads->lastInterTime() : 0.0f}};
    s["cloud"] = {{"SavedLevel", Services::cloud().savedLevel()}};
    s["sessionCount"] = engine.prefs().getInt(PrefsKeys::SessionCount);
    report["services"] = std::move(s);
}

} // namespace bq
