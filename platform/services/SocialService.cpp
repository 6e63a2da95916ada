#include "platform/services/SocialService.hpp"

#include "platform/core/Log.hpp"
#include "platform/services/MainThreadQueue.hpp"

namespace bq {

// With no cloud directory (a run that keeps everything in memory) the count stays in memory too:
// a bare "social.json" would land in whatever folder the process was started from.
SocialService::SocialService(std::filesystem::path cloudDir)
    : file_(cloudDir.empty() ? std::filesystem::path() : cloudDir / "social.json", "social data") {}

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
    if (file_.path().empty()) {
        Log::info("social SDK: application activated (", activations_, " this run)");
        return;
    }
    nlohmann::json doc = file_.read();
    const auto it = doc.find("activations");
    const int before = it != doc.end() && it->is_number_integer() ? it->get<int>() : 0;
    doc["activations"] = before + 1;
    file_.write(doc);
    Log::info("social SDK: application activated (", before + 1, " in all)");
}

} // namespace bq
