// A checkpoint offers an interstitial from the level the remote record names on, that one included.
#include <gtest/gtest.h>

#include "game/lives/CheckPoint.hpp"
#include "platform/core/Registry.hpp"
#include "tests/game/lives/PaidRig.hpp"

namespace bq {
namespace {

TEST(CheckPointAdvert, TheAdvertComesFromTheRecordsLevelOnNotJustPastIt) {
    struct Case {
        int level;
        bool shown;
    };
    for (const Case& c : {Case{3, true}, Case{2, false}, Case{4, true}}) {
        SCOPED_TRACE(c.level);
        test::PaidRig r;
        r.remote->dataRemote.canShowAdsCheckPoint = 3;
        r.t.scene().setBuildIndex(c.level + 1);
        SceneObject& area = r.t.make("CatchArea", r.ball);
        auto& k = r.ball->addComponent<Ball>();
        k.area = Handle<SceneObject>(area);
        k.setEnabled(false); // only its catch area matters here
        SceneObject& flag = r.t.make("checkpoint");
        flag.transform().setPosition({20, 0, 0});
        auto& box = flag.addComponent<BoxCollider2D>();
        box.setSize({1, 3});
        box.setIsTrigger(true);
        flag.addComponent<CheckPoint>();
        r.t.seconds(31); // past the advert service's interval
        r.ball->transform().setPosition({20, 0, 0});
        r.t.seconds(1.2f);
        EXPECT_EQ(r.ads->counts().interstitialsShown, c.shown ? 1 : 0);
        EXPECT_EQ(r.net->shown != nullptr, c.shown);
        EXPECT_EQ(area.activeSelf(), !c.shown) << "aiming waits for the advert's close";
        if (c.shown) {
            r.net->close(false);
            EXPECT_TRUE(area.activeSelf());
        }
    }
}

} // namespace
} // namespace bq
