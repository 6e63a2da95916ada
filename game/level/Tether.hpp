#pragma once
#include "game/level/TrianglePicture.hpp"
#include "platform/core/Color.hpp"
#include "platform/render/Renderer.hpp"

namespace bq {

/// A chain drawn from its object straight up by `length` world units, so a hazard that turns in
/// the air (a saw) is seen hanging from something. It ignores its object's rotation and never
/// touches play.
class Tether : public Renderer {
public:
    float length = 12;  // world units
    float link = 0.32f; // world units: one link's length
    float from = 0.3f;  // world units above the object where the chain leaves it
    Color metal{70, 78, 90, 255}, shine{150, 160, 172, 255};

    void start() override;
    void draw(DrawList& list) override;

private:
    TrianglePicture chain_;
};

} // namespace bq
