#pragma once
#include "game/ball/Ball.hpp"
#include "game/camera/FollowCamera.hpp"
#include "game/level/GatePoints.hpp"
#include "game/lives/HeartsManager.hpp"
#include "game/services/AdService.hpp"
#include "game/services/GameRemote.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "tests/game/level/LevelTestSupport.hpp"
#include "tests/game/lives/LivesRig.hpp"
#include "tests/game/services/HeldNetwork.hpp"

namespace bq::test {

/// A level scene (build index 2) with the ball, "Main Camera" with the hearts manager, five heart
/// icons, the two panels, the remote record and the advert service on a network that waits for
/// the player's close.
struct PaidRig {
    TestEngine t{{"PhysicsSystem", "ServicesSystem", "UiSystem", "LocaleSystem"}};
    HeldNetwork* net = nullptr;
    SceneObject* ball = nullptr;
    SceneObject* container = nullptr;
    SceneObject* retryPanel = nullptr;
    SceneObject* losePanel = nullptr;
    HeartsManager* manager = nullptr;
    GameRemote* remote = nullptr;
    AdService* ads = nullptr;

    PaidRig() {
        ServiceSettings s;
        s.ads = ServiceSettings::Ads::Fill;
        s.cloudDir = t.dataDir() / "cloud";
        Services::setSettings(s);
        auto made = std::make_unique<HeldNetwork>();
        net = made.get();
        Services::setAds(std::move(made));
        GameRemote::justOpen = GameRemote::HasInited = false;
        resetLevelFlags();
        t.scene().setBuildIndex(2);
        ball = &makeBall(t, {3, 4}, 0);
        container = &t.make("HeartsContainer");
        for (int i = 0; i < 5; ++i)
            t.make("Heart" + std::to_string(i), container).addComponent<Image>();
        retryPanel = &t.make("ContinuePanel");
        losePanel = &t.make("LosePanel");
        retryPanel->setActive(false);
        losePanel->setActive(false);
        t.make("Lives").addComponent<Text>();
        remote = &t.make("GameRemote").addComponent<GameRemote>();
        remote->dataRemote.canShowAds = true;
        ads = &t.make("AdService").addComponent<AdService>();
        manager = &t.make("Main Camera").addComponent<HeartsManager>();
        manager->ballObject = Handle<SceneObject>(*ball);
        manager->retryUI = Handle<SceneObject>(*retryPanel);
        manager->loseUI = Handle<SceneObject>(*losePanel);
        t.frames(2);
    }

    HeartsManager& gm() { return *manager; }
    [[nodiscard]] bool heartShown(int i) const { return container->child(i)->getComponent<Image>()->enabled(); }
    /// A lethal touch, then the time the burst needs to play out.
    void burst(float wait = 2.1f) {
        gm().takeDamage(5, true);
        t.seconds(wait);
    }
};

} // namespace bq::test
