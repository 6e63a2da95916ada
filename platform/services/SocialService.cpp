/*
 * Starts up after a short delay through the main-thread queue, then counts application activations
 * both for this run and, in a JSON file, across runs. init() must have completed before
 * activateApp() has an effect.
 */
#include "platform/services/SocialService.hpp"

#include "platform/core/Log.hpp"
#include "platform/services/MainThreadQueue.hpp"

namespace bq {

SocialService::SocialService(std::filesystem::path cloudDir) : file_(cloudDir / "social.json", "social data") {}

void SocialService::init(std::function<void()> done) {
    initialising_ = true;
    MainThreadQueue::postAfter(kInitSeconds, [this, alive = std::weak_ptr<bool>(alive_), done = std::move(done)] {
        // The queue can outlive this object; alive_ dies with it, so a failed lock means `this`
        // must not be touched.
        if (!alive.lock()) return;
        initialised_ = true;
        initialising_ = false;
        if (done) done();
    });
}

void SocialService::activateApp() {
    if (!initialised_) {
        Log::warning("social SDK: an activation reported before initialisation is dropped");
        return;
    }
    ++activations_;
    nlohmann::json doc = file_.read();
    const auto it = doc.find("activations");
    // A missing or non-integer count starts from 0; a stored 4 becomes 5.
    const int before = it != doc.end() && it->is_number_integer() ? it->get<int>() : 0;
    doc["activations"] = before + 1;
    file_.write(doc);
    Log::info("social SDK: application activated (", before + 1, " in all)");
}

} // namespace bq
