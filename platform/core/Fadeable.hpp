#pragma once

namespace bq {

/// Something whose opacity a fade tween can drive (sprites, images, texts, canvas groups).
class Fadeable {
public:
    virtual ~Fadeable() = default;
    [[nodiscard]] virtual float alpha() const = 0; // 0 transparent .. 1 opaque
    virtual void setAlpha(float alpha) = 0;
};

} // namespace bq
