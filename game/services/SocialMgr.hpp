#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// Starts the social platform's SDK and reports each application activation to it.
class SocialMgr : public Component {
public:
    void awake() override;
};

} // namespace bq
