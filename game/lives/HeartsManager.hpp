#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioMixer.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Signal.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

class AudioData;
class PauseMenu;
class SpriteRenderer;
class Text;

/// Hearts, lives, damage, death and respawn for one level: a hit takes hearts, the ball bursts
/// when they run out and comes back at the last checkpoint, on the last life a continue is
/// offered, and when the continues are used up the level is lost.
class HeartsManager : public Component {
public:
    /// The ball is out of play: dead, in a portal, or inside the exit gate.
    static inline bool justDead = false;
    /// Play halted after the hearts ran out, until respawn or continue.
    static inline bool stopGame = false;
    /// The respawn point: where the ball started the level, then the last checkpoint passed.
    static inline Handle<SceneObject> respawn;
    /// Raised when damage brings the hearts to 0 or below, before the death handling.
    static inline Signal<> OnDie;
    /// The level has been decided (the lose panel is up, or the gate took the ball): a headless
    /// run ends on it and nothing else may decide the level the other way.
    static inline bool lost = false;
    static inline bool won = false;

    bool fall = false;
    int hearts = 5;
    int lives = 3;
    int chances = 2;
    Handle<SceneObject> ballObject;
    std::vector<Handle<SceneObject>> heart;
    Handle<Text> lifeText;
    Handle<SceneObject> retryUI, loseUI;
    Handle<SceneObject> particle;
    std::shared_ptr<AudioData> ballHurt, ballDestroy;
    Handle<SceneObject> ballPosition;
    AudioMixerGroup gameplaySFXVolume;
    bool isDamaged = false;
    float maxHeight = 150;
    /// Bursts followed by a respawn in this level (the run report).
    int respawns = 0;
    /// Hearts lost in this level, bursts included (a win that lost none earns a star).
    int heartsLost = 0;

    /// How far below the level's lowest solid the ball bursts as in a pit, in world units: a level
    /// with no ground under the ball would otherwise let it fall for ever.
    static constexpr float kFallBelowGround = 20;

    void awake() override;
    void start() override;
    void update() override;

    void takeDamage(int damage, bool forceDead = false);
    void ResetAllFallDownPlatform();
    void ShowAds();
    void retry();
    void lose();
    void respawnBall();
    void ActiveDead();
    void ContinueWithAds();
    void AddHeart(Handle<SceneObject> panel);
    void update_UI(bool isLostheart = false);

    /// The grey of the background at camera height `y`: 255 at 0 down to 109 at `maxHeight`.
    [[nodiscard]] static int backgroundGrey(float y, float maxHeight);
    /// Subscribes to `OnDie` for as long as `owner` lives.
    static void subscribeOnDie(Component& owner, std::function<void()> handler);

    [[nodiscard]] bool canDie() const { return canDead; }
    [[nodiscard]] bool extraHeartOffered() const { return extraHeartShown_; }

    // The panels are `PauseMenu`'s; these are the only places that reach them.
    void openContinuePanel();
    void openLosePanel();
    void closeExtraHeartConfirm();
    void showExtraHeartControl(bool show);

    // Achievement hooks; filled when the achievements exist.
    void checkBrokeHeartAchievements();
    void checkDeathAchievements();

private:
    friend struct HeartsManagerFields;
    void takePanels();
    void freezeBall();
    void findLowestGround();
    void burstBelowTheLevel();
    void setGameplaySfx(float db);
    void setHeartImage(int index, bool on);
    void setBlink(bool on);
    void noteBallStart();
    void placeStartMarker();
    /// Restarts the burst effect where the ball is.
    void playBurst();
    void loseLastLife();
    [[nodiscard]] float timerValue() const { return timer; }

    float time = 1;
    float timer = 0;
    Handle<SceneObject> idle;
    Handle<SpriteRenderer> bgRender;
    Handle<PauseMenu> pauseMenu;
    bool canShowButton = true;
    bool canDead = true;
    bool extraHeartShown_ = false;
    std::optional<Vec3> ballStart_;     // the ball's position as the level was created
    Handle<SceneObject> startMarker_;   // the respawn point before any checkpoint
    Handle<SceneObject> hiddenArrow_;   // the arrow the burst hid
    std::optional<float> lowestGround_; // the bottom of the lowest solid, found as the level starts
};

} // namespace bq
