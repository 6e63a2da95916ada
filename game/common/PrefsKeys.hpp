#pragma once

namespace bq {

/// The names of every saved preference, so that no Part spells a key on its own.
struct PrefsKeys {
    static constexpr const char* levelReached = "levelReached";
    static constexpr const char* TotalFallLength = "TotalFallLength";
    static constexpr const char* JumpCount = "JumpCount";
    static constexpr const char* DiedCount = "DiedCount";
    static constexpr const char* BrokeHeartCount = "BrokeHeartCount";
    static constexpr const char* BirdsCollected = "BirdsCollected";
    static constexpr const char* CheckpointCount = "CheckpointCount";
    static constexpr const char* CloudLandOn = "CloudLandOn";
    static constexpr const char* SFX_State = "SFX_State";
    static constexpr const char* MUSIC_State = "MUSIC_State";
    static constexpr const char* languageIndex = "langueIndex";
    static constexpr const char* SessionCount = "SessionCount";
    static constexpr const char* HasRate = "HasRate";
    static constexpr const char* HasDenyRate = "HasDenyRate";
    static constexpr const char* LastDayShowSoft = "LastDayShowSoft";
    static constexpr const char* declinedLogin = "DelineLoggin_";
    static constexpr const char* IsRemoveAds = "IsRemoveAds";
    static constexpr const char* IsFirstTimeLoadingVideo = "IsFirstTimeLoadingVideo";
    static constexpr const char* WasAskedToChangeMode = "PauseMenuActivityChecker_WasAskedToChangeMode";
    /// Followed by the build index in decimal: the easy mode of one level.
    static constexpr const char* TrajectoryStatePrefix = "TRAJECTORY_State_";
    static constexpr const char* scrollReached = "scroll_Reached";
    /// 1: no view shake and no flight trail, for players who need a calmer screen.
    static constexpr const char* ReduceMotion = "ReduceMotion";
    /// Followed by the level number in decimal: the most stars won in it (0 to 3), the fewest
    /// shots of a win and the fastest win in seconds.
    static constexpr const char* StarsPrefix = "LevelStars_";
    static constexpr const char* BestShotsPrefix = "LevelBestShots_";
    static constexpr const char* BestTimePrefix = "LevelBestTime_";

    static constexpr const char* On = "ON";
    static constexpr const char* Off = "OFF";
};

} // namespace bq
