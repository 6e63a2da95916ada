#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class SkeletonAnimation;

/// A menu element's entrance: `pump` once, then `idle` looping after `delay` seconds; replayed
/// at each showing after the first start, cleared when hidden.
class UIAnimation : public Component {
public:
    Handle<SkeletonAnimation> skeletonAnimation;
    std::string idle, pump; // animation names
    float delay = 2;        // seconds

    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    void play();
    bool first = true;
};

} // namespace bq
