#pragma once
#include <cstdint>

#include "platform/core/Component.hpp"

namespace bq {

/// Makes the colliders of its object marked `usedByEffector` one-way: they hold only what meets
/// them from the up side (the object's up turned by `rotationalOffset` degrees) within
/// `surfaceArc` degrees and is not moving away through the surface. The choice is made once per
/// contact, when it begins, and kept while the contact lasts, so a body passing through keeps
/// passing. Changing the offset lets a held body drop through; it never pops a passing one out.
class PlatformEffector2D : public Component {
public:
    void onEnable() override;
    void onDisable() override;

    [[nodiscard]] bool useOneWay() const { return useOneWay_; }
    void setUseOneWay(bool use);
    [[nodiscard]] float surfaceArc() const { return surfaceArc_; }
    void setSurfaceArc(float degrees);
    [[nodiscard]] float rotationalOffset() const { return rotationalOffset_; }
    void setRotationalOffset(float degrees);

    /// Bumped by every change, so held contacts are decided again.
    [[nodiscard]] std::uint32_t version() const { return version_; }

private:
    void changed();

    bool useOneWay_ = true;
    float surfaceArc_ = 180.0f;
    float rotationalOffset_ = 0.0f;
    std::uint32_t version_ = 0;
};

} // namespace bq
