/*
 * Reports an activation to the social SDK when the component awakes, after initialising the SDK if
 * needed; it does nothing while Services::isReachable() is false.
 */
#include "game/services/SocialMgr.hpp"

#include "platform/core/Registry.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/SocialService.hpp"

namespace bq {

BQ_COMPONENT(SocialMgr) {}

void SocialMgr::awake() {
    if (!Services::isReachable()) return;
    SocialService& social = Services::social();
    if (social.isInitialised()) {
        social.activateApp();
        return;
    }
    social.init([] { Services::social().activateApp(); });
}

} // namespace bq
