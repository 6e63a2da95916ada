#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Fadeable.hpp"

namespace bq::test {

/// Writes an asset for one test and returns its path.
inline std::filesystem::path writeAsset(const std::filesystem::path& dir, const std::string& name,
                                        const std::string& text) {
    const std::filesystem::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

/// Something that fades, standing in for a sprite.
class FakeSprite : public Component, public Fadeable {
public:
    [[nodiscard]] float alpha() const override { return alpha_; }
    void setAlpha(float a) override { alpha_ = a; }

private:
    float alpha_ = 1;
};

} // namespace bq::test
