#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/common/SingletonBehaviour.hpp"
#include "game/services/DataRemote.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Button;
class MessagingService;
class RemoteRecordFetch;
class Text;

/// The start scene's online start-up, kept across scene loads: counts the run, holds the play
/// control until the cloud game services answer, signs in and reconciles the reached level with
/// the cloud, fetches the remote record (on the configuration service's worker thread) and shows
/// the forced or optional update prompt. Serves `dataRemote` to the whole game.
class GameRemote : public SingletonBehaviour<GameRemote> {
public:
    GameRemote();
    ~GameRemote() override;

    /// Once the launch has been counted (once per run of the process).
    static inline bool justOpen = false;
    /// Once the play control has been held (once per run of the process).
    static inline bool HasInited = false;
    /// A won level is also written to the cloud-saved level.
    static inline bool canSaveData = true;

    /// The current record: the authored values, then the remote record once one arrived.
    /// Main thread only; the worker's record is handed over whole before anyone reads it.
    DataRemote dataRemote;

    void awake() override;
    void start() override;
    void update() override;
    /// Takes its message handlers away: the next start scene's instance brings its own.
    void onDestroy() override;

    void UpdateGameNow();
    void RequestReview();
    void ClickPlayWhileLoading();
    void ClearData();
    void level_win_continue_Event();
    void CheckForUpdateGame();
    void DelayShowSoft();
    void SubscribeToMessages();
    /// The sign-in control: asks the cloud game services to sign in, as at start even when an
    /// earlier sign-in failed or was declined.
    void SignIn();
    /// The optional prompt's dismissal.
    void CloseSoftPrompt();

    // Cloud events.
    void OnCloudInited();
    void FailedSign();
    void OnCloudLoaded(bool loaded);

    [[nodiscard]] bool gotData() const { return gettedData; }
    [[nodiscard]] bool softAllowed() const { return canShowSoft; }
    [[nodiscard]] bool forcePromptShown() const;
    [[nodiscard]] bool softPromptShown() const;

    /// A version's numbers ("1.2.0" is 1, 2, 0); nothing when it is not numbers between points.
    [[nodiscard]] static std::optional<std::vector<int>> VersionParts(const std::string& version);
    /// Below zero, zero or above as `a` is older than, the same as or newer than `b`, number by
    /// number from the left; a missing number reads as 0, so 1.2 is 1.2.0.
    [[nodiscard]] static int CompareVersions(const std::vector<int>& a, const std::vector<int>& b);
    /// Days from the stored day of the year `lastDay` to `today`, across a new year when `today`
    /// is earlier (the stored day was last year, which had `daysInLastYear` days).
    [[nodiscard]] static int DaysSince(int lastDay, int today, int daysInLastYear);

private:
    friend struct GameRemoteFields;
    Task WaitSetDataForS();
    Task Check();
    Task CanTouchIE();
    /// The pair of logging push-message handlers, added once per instance from whichever thread
    /// comes first and removed with it.
    struct MessageSubscriptions;
    /// Any thread: adds the pair unless it is there or the instance is gone.
    static void subscribeMessages(MessageSubscriptions& subscriptions, MessagingService& messaging);
    /// Listens to the cloud's events (once per instance) and asks it to sign in.
    void connectCloud();
    void releasePlayControl();
    void reconcileLevel();
    void adoptPublishedRecord();
    void showPrompt(const Handle<SceneObject>& prompt, const char* field);

    bool gettedData = false;
    std::string remoteKey;
    std::optional<std::vector<int>> appVersion;
    Handle<SceneObject> popupForce, popUpSoft;
    Handle<Text> destTextForce, desTextSoft;
    Handle<Button> taptoplayBtn, taptoplayBtnFake;
    Handle<SceneObject> loginBtn;
    bool hasClickPlayWhileLoading = false;
    bool canShowSoft = false;
    bool keepAcrossScenes = false;

    std::unique_ptr<RemoteRecordFetch> fetch_;
    int cloudInitedId_ = -1, failedSignId_ = -1, cloudLoadedId_ = -1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<MessageSubscriptions> messages_;
};

} // namespace bq
