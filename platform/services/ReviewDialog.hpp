#pragma once
#include <functional>

#include "platform/core/Component.hpp"

namespace bq {

/// The platform's small rating dialog, drawn by us in the game's look: its art, a question,
/// five stars and "not now".
/// A star or "not now" closes it; the game is not told which (as on the platform).
class ReviewDialog : public Component {
public:
    static constexpr int kSortOrder = 29000; // under a full-screen advert, over the game

    /// Builds the dialog under this object; `closed(stars)` runs on its close (0: not now).
    void build(std::function<void(int stars)> closed);
    void choose(int stars);

private:
    std::function<void(int)> closed_;
};

} // namespace bq
