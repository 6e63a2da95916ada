#pragma once
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Handle.hpp"
#include "platform/render/Renderer.hpp"

namespace bq {

class Enemy;

/// Keeps the hazards readable in the dark: a ring of moonlight just outside every saw's teeth (a
/// turning polygon blade) and a bright line along the slopes of every spike, drawn over their own
/// pictures, which it leaves as they are. The hazards are gathered when it starts.
class HazardRims : public Renderer {
public:
    Color glint{236, 242, 255, 230};
    float width = 0.06f; // world units of each line

    void start() override;
    void draw(DrawList& list) override;

private:
    std::vector<Handle<Enemy>> hazards_;
};

} // namespace bq
