#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// Where the game hears from: the world position of the live listener enabled first. Without
/// one, sounds are heard from the world origin. Listeners tell the audio system when they come
/// and go, so that no frame has to look for one among every object.
class AudioListener : public Component {
public:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

} // namespace bq
