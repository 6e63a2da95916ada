#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Text;

/// The statistics screen: the lifetime counters and the levels completed, read each time it is
/// shown; with `clearStats` set it deletes the lifetime counters first.
class Stats : public Component {
public:
    Handle<Text> jumpText, diedText, lostHeartText, BirdsText, checkpointText, completedLevel, cloudLandOnText;
    Handle<Text> starsText; // the stars earned over all levels, of those there are
    bool clearStats = false;

    void onEnable() override;
};

} // namespace bq
