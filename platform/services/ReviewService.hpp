#pragma once
#include <functional>

#include "platform/core/Handle.hpp"

namespace bq {

class ReviewDialog;

/// The platform's in-app review flow: a request that completes with an error flag and a
/// result, then the launch of the flow with that result (a small rating dialog of the platform).
class ReviewService {
public:
    struct ReviewInfo {
        int id = 0;
    };
    /// `done(error, info)` runs on the main thread.
    void requestReviewFlow(std::function<void(bool error, ReviewInfo info)> done);
    void launchReviewFlow(ReviewInfo info);
    [[nodiscard]] int launches() const { return launches_; }
    /// The dialog on screen, if any (tests press its stars).
    [[nodiscard]] class ReviewDialog* dialog() const;

private:
    int nextId_ = 1;
    int launches_ = 0;
    Handle<ReviewDialog> dialog_;
};

} // namespace bq
