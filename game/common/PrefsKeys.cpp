#include "game/common/PrefsKeys.hpp"

#include "platform/core/Prefs.hpp"

namespace bq {
namespace {

// Declared so that a preferences file with a key of the wrong type is caught when it loads.
[[maybe_unused]] const bool kDeclared = [] {
    using T = Prefs::Type;
    for (const char* k :
         {PrefsKeys::levelReached, PrefsKeys::JumpCount, PrefsKeys::DiedCount, PrefsKeys::BrokeHeartCount,
          PrefsKeys::BirdsCollected, PrefsKeys::CheckpointCount, PrefsKeys::CloudLandOn, PrefsKeys::languageIndex,
          PrefsKeys::SessionCount, PrefsKeys::HasRate, PrefsKeys::HasDenyRate, PrefsKeys::LastDayShowSoft,
          PrefsKeys::declinedLogin, PrefsKeys::IsRemoveAds, PrefsKeys::IsFirstTimeLoadingVideo,
          PrefsKeys::WasAskedToChangeMode, PrefsKeys::ReduceMotion})
        Prefs::declare(k, T::Int);
    Prefs::declare(PrefsKeys::TotalFallLength, T::Float);
    Prefs::declare(PrefsKeys::scrollReached, T::Float);
    Prefs::declare(PrefsKeys::SFX_State, T::String);
    Prefs::declare(PrefsKeys::MUSIC_State, T::String);
    Prefs::declare(PrefsKeys::TrajectoryStatePrefix, T::Int, true);
    Prefs::declare(PrefsKeys::StarsPrefix, T::Int, true);
    Prefs::declare(PrefsKeys::BestShotsPrefix, T::Int, true);
    Prefs::declare(PrefsKeys::BestTimePrefix, T::Float, true);
    Prefs::declareRising(PrefsKeys::levelReached); // a level once reached stays reached
    return true;
}();

} // namespace
} // namespace bq
