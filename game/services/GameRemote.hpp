#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// Start-up, remote configuration and update prompts. For now only its shared flag.
class GameRemote : public Component {
public:
    /// A won level is also written to the cloud-saved level.
    static inline bool canSaveData = true;
};

} // namespace bq
