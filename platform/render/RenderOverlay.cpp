/*
 * Keeps one program-wide list of overlay pointers, which it does not own, and hands out copies
 * ordered by overlayOrder().
 */
#include "platform/render/RenderOverlay.hpp"

#include <algorithm>

namespace bq {

namespace {
std::vector<RenderOverlay*>& overlays() {
    static std::vector<RenderOverlay*> list;
    return list;
}
} // namespace

// Leaves no dangling pointer in the list; removing an overlay that is not registered does nothing.
RenderOverlay::~RenderOverlay() { remove(*this); }

void RenderOverlay::add(RenderOverlay& overlay) {
    auto& list = overlays();
    if (std::find(list.begin(), list.end(), &overlay) == list.end()) list.push_back(&overlay);
}

void RenderOverlay::remove(RenderOverlay& overlay) { std::erase(overlays(), &overlay); }

std::vector<RenderOverlay*> RenderOverlay::sorted() {
    std::vector<RenderOverlay*> out;
    sorted(out);
    return out;
}

void RenderOverlay::sorted(std::vector<RenderOverlay*>& out) {
    // Sorting a copy leaves the registration order intact, and that order settles ties.
    out.assign(overlays().begin(), overlays().end());
    // Insertion sort: stable with no scratch buffer, and the list is a handful long.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->overlayOrder() < out[j - 1]->overlayOrder(); --j)
            std::swap(out[j - 1], out[j]);
}

} // namespace bq
