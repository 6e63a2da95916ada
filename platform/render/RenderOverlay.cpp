#include "platform/render/RenderOverlay.hpp"

#include <algorithm>

namespace bq {

namespace {
std::vector<RenderOverlay*>& overlays() {
    static std::vector<RenderOverlay*> list;
    return list;
}
} // namespace

RenderOverlay::~RenderOverlay() { remove(*this); }

void RenderOverlay::add(RenderOverlay& overlay) {
    auto& list = overlays();
    if (std::find(list.begin(), list.end(), &overlay) == list.end()) list.push_back(&overlay);
}

void RenderOverlay::remove(RenderOverlay& overlay) { std::erase(overlays(), &overlay); }

std::vector<RenderOverlay*> RenderOverlay::sorted() {
    std::vector<RenderOverlay*> out = overlays();
    std::stable_sort(out.begin(), out.end(),
                     [](const RenderOverlay* a, const RenderOverlay* b) { return a->overlayOrder() < b->overlayOrder(); });
    return out;
}

} // namespace bq
