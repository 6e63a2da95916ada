/*
 * Runs a local review flow in two steps: a request answers later through the main-thread queue
 * with a numbered ReviewInfo, and a launch puts up the rating dialog and logs its outcome under
 * that number.
 */
#include "platform/services/ReviewService.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/services/MainThreadQueue.hpp"
#include "platform/services/ReviewDialog.hpp"

namespace bq {

void ReviewService::requestReviewFlow(std::function<void(bool, ReviewInfo)> done) {
    const ReviewInfo info{nextId_++};
    MainThreadQueue::postAfter(0.2f, [done = std::move(done), info] { done(false, info); });
}

void ReviewService::launchReviewFlow(ReviewInfo info) {
    // Counted even when an open dialog makes this launch return early.
    ++launches_;
    if (dialog()) return; // one dialog at a time, as on the platform
    Engine& engine = Engine::current();
    SceneObject& holder = engine.activeScene().createObject("ReviewDialog");
    engine.dontDestroyOnLoad(holder);
    ReviewDialog& d = holder.addComponent<ReviewDialog>();
    d.build([id = info.id](int stars) {
        Log::info("review flow ", id, ": ", stars > 0 ? "rated " + std::to_string(stars) + " stars" : "not now");
    });
    dialog_ = Handle<ReviewDialog>(d);
    Log::info("review flow ", info.id, ": the rating dialog is shown");
}

ReviewDialog* ReviewService::dialog() const {
    // A dialog already being destroyed counts as gone, so the next launch can open a new one.
    ReviewDialog* d = dialog_.get();
    return d && !d->isDestroying() ? d : nullptr;
}

} // namespace bq
