// What the win at the gate keeps: the level reached, on the device and in the cloud, and only for a
// level that was not lost first.
#include <gtest/gtest.h>

#include <vector>

#include "game/services/GameRemote.hpp"
#include "platform/core/Registry.hpp"
#include "platform/services/Services.hpp"
#include "tests/game/lives/LivesRig.hpp"
#include "tests/game/services/RecordingCloud.hpp"

namespace bq {
namespace {

/// Cloud services that note the level each save carries.
class SavingCloud : public test::RecordingCloud {
public:
    int level = 0;
    std::vector<int> saves;
    static SavingCloud& install() {
        auto made = std::make_unique<SavingCloud>();
        SavingCloud& ref = *made;
        Services::setCloud(std::move(made));
        return ref;
    }
    void saveCloud() override { saves.push_back(level); }
    [[nodiscard]] int savedLevel() const override { return level; }
    void setSavedLevel(int l) override { level = l; }
};

/// The lives rig with an open gate at (10, 0).
struct OpenGate : test::LivesRig {
    EndLevel* end = nullptr;
    explicit OpenGate(int buildIndex) : LivesRig({0, 0}) {
        t.scene().setBuildIndex(buildIndex);
        SceneObject& gate = t.make("Gate");
        end = &test::makeGate(gate);
        t.make("Points").addComponent<GatePoints>();
        t.frames(1);
    }
    void enterGate() {
        ball.transform().setPosition({10, 0, 0});
        t.frames(3);
    }
};

TEST(EndLevelSave, TheFirstWinOfALevelIsSavedToTheCloudAndAReplayLowersNothing) {
    GameRemote::canSaveData = true;
    {
        OpenGate g(5);
        SavingCloud& cloud = SavingCloud::install();
        ASSERT_TRUE(g.end->win);
        g.enterGate();
        ASSERT_TRUE(HeartsManager::won);
        EXPECT_EQ(g.t.engine().prefs().getInt("levelReached"), 4);
        EXPECT_EQ(cloud.saves, std::vector<int>{4}) << "the level reached goes to the cloud at the win";
        Services::reset();
    }
    {
        OpenGate g(3);
        g.t.engine().prefs().setInt("levelReached", 4);
        SavingCloud& cloud = SavingCloud::install();
        cloud.level = 4;
        g.enterGate();
        ASSERT_TRUE(HeartsManager::won);
        EXPECT_EQ(g.t.engine().prefs().getInt("levelReached"), 4);
        EXPECT_TRUE(cloud.saves.empty());
        EXPECT_EQ(cloud.level, 4);
        Services::reset();
    }
}

TEST(EndLevelSave, ALostLevelIsNotWonAtTheGate) {
    OpenGate g(5);
    SavingCloud& cloud = SavingCloud::install();
    g.gm().chances = 0;
    g.gm().lives = 1;
    g.burst();
    ASSERT_TRUE(HeartsManager::lost);
    // Whatever brings the ball back into play afterwards (the continue enables its collider before
    // its advert, a portal's exit clears the halt), the loss stands.
    HeartsManager::justDead = false;
    HeartsManager::stopGame = false;
    g.ball.getComponent<CircleCollider2D>()->setEnabled(true);
    g.ball.getComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Dynamic);
    g.enterGate();
    EXPECT_FALSE(HeartsManager::won);
    EXPECT_EQ(g.t.engine().prefs().getInt("levelReached"), 0);
    EXPECT_TRUE(cloud.saves.empty());
    Services::reset();
}

} // namespace
} // namespace bq
