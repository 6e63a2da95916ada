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
    bool clearStats = false;

    void onEnable() override;
};

} // namespace bq
