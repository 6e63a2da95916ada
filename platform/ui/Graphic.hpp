#pragma once
#include "platform/core/Color.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Fadeable.hpp"
#include "platform/ui/UiRect.hpp"

struct SDL_Renderer;

namespace bq {

/// What a graphic needs to draw itself: the renderer and the canvas's scale (pixels per canvas unit).
struct UiDrawContext {
    SDL_Renderer& renderer;
    float scale = 1;
    int screenWidth = 0, screenHeight = 0;
};

/// Base of everything an interface element draws (image, raw image, text). Its colour's alpha is
/// what fades drive; a button's transition tints it without touching the authored colour.
class Graphic : public Component, public Fadeable {
public:
    Color color{255, 255, 255, 255};
    /// Takes part in pointer raycasts (blocks what lies below).
    bool raycastTarget = true;

    [[nodiscard]] float alpha() const override { return color.alphaF(); }
    void setAlpha(float a) override { color = color.withAlpha(a); }
    void setColor(Color c) { color = c; }

    /// Multiplied into the colour when drawn (button states).
    void setTint(Color tint) { tint_ = tint; }
    [[nodiscard]] Color tint() const { return tint_; }

    /// Draws into `screen` (pixels, origin top left) with the groups' alpha above it.
    virtual void drawGraphic(const UiDrawContext& ctx, const UiRect& screen, float groupAlpha) = 0;

protected:
    /// The colour to draw with: authored colour, tint and group alpha.
    [[nodiscard]] Color drawColor(float groupAlpha) const;

private:
    Color tint_{255, 255, 255, 255};
};

} // namespace bq
