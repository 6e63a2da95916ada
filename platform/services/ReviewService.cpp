#include "platform/services/ReviewService.hpp"

#include "platform/core/Log.hpp"
#include "platform/services/MainThreadQueue.hpp"

namespace bq {

void ReviewService::requestReviewFlow(std::function<void(bool, ReviewInfo)> done) {
    const ReviewInfo info{nextId_++};
    MainThreadQueue::postAfter(0.2f, [done = std::move(done), info] { done(false, info); });
}

void ReviewService::launchReviewFlow(ReviewInfo info) {
    ++launches_;
    Log::info("review flow ", info.id, ": the rating dialog is shown");
}

} // namespace bq
