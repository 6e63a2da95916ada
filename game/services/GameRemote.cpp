/*
 * Takes the player from launch to a usable play button, while a remote record is fetched and
 * update prompts are decided. awake takes over from an earlier kept instance and locks the play
 * button; start begins the fetch, then connects to the cloud or, after a declined sign-in, unlocks
 * play at once. The fetched record is adopted on the main thread by update or Check, and Check
 * then runs CheckForUpdateGame. Play is otherwise unlocked by a cloud sign-in, by its failure or
 * by a five-second timer. The message subscription ids are shared with the fetch's worker under a
 * mutex.
 */
#include "game/services/GameRemote.hpp"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <mutex>

#include "game/common/PrefsKeys.hpp"
#include "game/services/AnalyticMgr.hpp"
#include "game/services/CrashReportMgr.hpp"
#include "game/services/RemoteRecordFetch.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/services/CloudGameService.hpp"
#include "platform/services/MessagingService.hpp"
#include "platform/services/RemoteConfigService.hpp"
#include "platform/services/ReviewService.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

struct GameRemoteFields {
    static void describe(TypeBuilder<GameRemote>& type) {
        type.field("remoteKey", &GameRemote::remoteKey)
            .field("popupForce", &GameRemote::popupForce)
            .field("popUpSoft", &GameRemote::popUpSoft)
            .field("dataRemote",
                   [](GameRemote& g, const nlohmann::json& j, LoadContext&) {
                       if (!j.is_object()) throw FieldError("expected an object of the record's members");
                       std::string problem;
                       // parse serves only as a check here, turning a wrong member into a readable
                       // reason; its record is discarded. fill then writes over g.dataRemote, so
                       // members the scene leaves out keep their values.
                       if (!DataRemote::parse(j.dump(), problem)) throw FieldError(problem);
                       DataRemote::fill(j, g.dataRemote);
                   })
            .field("destTextForce", &GameRemote::destTextForce)
            .field("desTextSoft", &GameRemote::desTextSoft)
            .field("taptoplayBtn", &GameRemote::taptoplayBtn)
            .field("taptoplayBtnFake", &GameRemote::taptoplayBtnFake)
            .field("loginBtn", &GameRemote::loginBtn)
            .field("keepAcrossScenes", &GameRemote::keepAcrossScenes)
            .method("UpdateGameNow", &GameRemote::UpdateGameNow)
            .method("RequestReview", &GameRemote::RequestReview)
            .method("ClickPlayWhileLoading", &GameRemote::ClickPlayWhileLoading)
            .method("ClearData", &GameRemote::ClearData)
            .method("level_win_continue_Event", &GameRemote::level_win_continue_Event)
            .method("CheckForUpdateGame", &GameRemote::CheckForUpdateGame)
            .method("DelayShowSoft", &GameRemote::DelayShowSoft)
            .method("SubscribeToMessages", &GameRemote::SubscribeToMessages)
            .method("SignIn", &GameRemote::SignIn)
            .method("CloseSoftPrompt", &GameRemote::CloseSoftPrompt);
    }
};

BQ_COMPONENT(GameRemote) {
    type.oldMethodName("GetNotifi", "SubscribeToMessages");
    type.oldMethodName("CleasrData", "ClearData");
    GameRemoteFields::describe(type);
}

namespace {

Prefs& prefs() { return Engine::current().prefs(); }

struct Today {
    int dayOfYear;      // 1 to 366
    int daysInLastYear; // 365 or 366
};

Today today() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_year counts from 1900: in 2025 it is 125, so last is 2024, a leap year, and
    // daysInLastYear is 366. Adding 1 to tm_yday makes days start at 1, which leaves a stored 0
    // free to mean that no day was stored.
    const int last = tm.tm_year + 1900 - 1;
    const bool leap = (last % 4 == 0 && last % 100 != 0) || last % 400 == 0;
    return {tm.tm_yday + 1, leap ? 366 : 365};
}

} // namespace

// Held by shared pointer from both the component and the fetch's callback, so the mutex outlives
// whichever goes first. A nonzero token stands for the whole pair, and once gone is set no pair is
// added.
struct GameRemote::MessageSubscriptions {
    std::mutex mutex;
    bool gone = false;
    MessagingService::Subscription token = 0, message = 0; // zero names none
};

GameRemote::GameRemote() : messages_(std::make_shared<MessageSubscriptions>()) {}
GameRemote::~GameRemote() = default;

// Splits "1.12.3" into 1, 12 and 3. Gives nothing for an empty text, an empty part as in "1..2" or
// "1.", a stray character as in "1.2b", or a part too large for int.
std::optional<std::vector<int>> GameRemote::VersionParts(const std::string& version) {
    std::vector<int> parts;
    std::size_t from = 0;
    while (true) {
        // With no further point, find gives npos, which min cuts to the text's length; that marks
        // the last part.
        const std::size_t point = std::min(version.find('.', from), version.size());
        const char* first = version.data() + from;
        const char* last = version.data() + point;
        int value = 0;
        // from_chars takes a sign: a number must start with a digit.
        if (first == last || *first < '0' || *first > '9') return std::nullopt;
        const auto [end, ec] = std::from_chars(first, last, value);
        if (ec != std::errc() || end != last) return std::nullopt;
        parts.push_back(value);
        if (point == version.size()) return parts;
        from = point + 1;
    }
}

int GameRemote::CompareVersions(const std::vector<int>& a, const std::vector<int>& b) {
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a[i] : 0;
        const int y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// A smaller day today means the year has turned: stored day 360, today 5 and a last year of 365
// days give 5 + 365 - 360 = 10. This holds for gaps shorter than a year.
int GameRemote::DaysSince(int lastDay, int todayDay, int daysInLastYear) {
    return todayDay >= lastDay ? todayDay - lastDay : todayDay + daysInLastYear - lastDay;
}

void GameRemote::awake() {
    // Kept across loads: a later start scene's instance takes over (its controls are the live
    // ones) and keeps the record already fetched.
    if (keepAcrossScenes)
        for (GameRemote* other : Engine::current().findObjectsOfType<GameRemote>(true))
            if (other != this && other->keepAcrossScenes && !other->isDestroying()) {
                // Carrying the flag over with the record lets this instance's Check go ahead
                // without waiting for its own fetch.
                if (other->gettedData) {
                    dataRemote = other->dataRemote;
                    gettedData = true;
                }
                other->gameObject().destroy();
            }
    makeInstance(*this);
    if (keepAcrossScenes && !gameObject().transform().parent()) Engine::current().dontDestroyOnLoad(gameObject());

    if (!justOpen) {
        justOpen = true;
        const int sessions = prefs().getInt(PrefsKeys::SessionCount) + 1;
        prefs().setInt(PrefsKeys::SessionCount, sessions);
        Log::debug("SessionCount: ", sessions);
    }
    if (taptoplayBtn && !HasInited) {
        HasInited = true;
        // releasePlayControl and CanTouchIE both undo this pair of changes.
        taptoplayBtn->setInteractable(false);
        if (Button* fake = taptoplayBtnFake.get()) fake->gameObject().setActive(true);
    }
    startCoroutine(WaitSetDataForS());
}

// Waits for a sign-in by polling, whichever way it came about. OnCloudLoaded may repeat the last
// steps: the recorded tap is cleared by the first release, so play is not pressed twice for it.
Task GameRemote::WaitSetDataForS() {
    co_await WaitUntil([] { return Services::cloud().isSignedIn(); });
    if (SceneObject* login = loginBtn.get()) login->setActive(false);
    CloudGameService& cloud = Services::cloud();
    cloud.setCloudSaving(true);
    cloud.loadCloud();
    reconcileLevel();
    releasePlayControl();
    prefs().setInt(PrefsKeys::declinedLogin, 0);
}

void GameRemote::start() {
    startCoroutine(Check());
    appVersion = VersionParts(Services::settings().appVersion);
    // A key set in the scene wins over the one in the service settings.
    if (remoteKey.empty()) remoteKey = Services::settings().remoteKey;

    fetch_ = std::make_unique<RemoteRecordFetch>(remoteKey, dataRemote);
    // SubscribeToMessages runs on the worker: the messaging service, made here on the main thread, takes
    // subscriptions from any thread, and outlives the configuration service's worker.
    MessagingService& messaging = Services::messaging();
    // The callback holds the shared subscription state and not this, so it can still run after the
    // component is destroyed.
    fetch_->begin(Services::remoteConfig(),
                  [&messaging, messages = messages_] { subscribeMessages(*messages, messaging); });

    // FailedSign stores the 1 that leads here, so a player who declined is not asked again at each
    // start. SignIn is the way back, and a later cloud load while signed in stores 0.
    if (prefs().getInt(PrefsKeys::declinedLogin) != 0) {
        releasePlayControl();
        canSaveData = false;
    } else {
        connectCloud();
    }
    startCoroutine(CanTouchIE());
}

void GameRemote::connectCloud() {
    CloudGameService& cloud = Services::cloud();
    // A negative id means the handlers are not yet subscribed. SignIn can therefore come here
    // repeatedly: the subscriptions and initialise happen once, the sign-in attempt each time.
    if (cloudLoadedId_ < 0) {
        // The service can raise an event after this component has gone; each handler tests this
        // weak pointer before it touches this.
        const std::weak_ptr<bool> alive = alive_;
        cloudInitedId_ = cloud.initialised.subscribe([this, alive] {
            if (alive.lock()) OnCloudInited();
        });
        failedSignId_ = cloud.signInFailed.subscribe([this, alive] {
            if (alive.lock()) FailedSign();
        });
        cloudLoadedId_ = cloud.cloudLoaded.subscribe([this, alive](bool loaded) {
            if (alive.lock()) OnCloudLoaded(loaded);
        });
        // Comes after the subscriptions, so events raised during the call find their handlers.
        cloud.initialise({.cloudSaving = true, .autoSignIn = false, .autoCloudLoad = true});
    }
    cloud.signIn(true);
}

void GameRemote::update() { adoptPublishedRecord(); }

// Called from both update and Check. gettedData stays true after the first record, so it does not
// matter which of them took it.
void GameRemote::adoptPublishedRecord() {
    if (!fetch_) return;
    if (std::optional<DataRemote> record = fetch_->take()) {
        dataRemote = std::move(*record);
        gettedData = true;
    }
}

Task GameRemote::Check() {
    co_await WaitUntil([this] {
        adoptPublishedRecord(); // the sequence may run before this frame's update
        return gettedData;
    });
    CheckForUpdateGame();
}

// The fallback when the cloud neither signs in nor fails. It only unlocks the button: a tap
// recorded by ClickPlayWhileLoading stays pending until releasePlayControl runs.
Task GameRemote::CanTouchIE() {
    co_await WaitForSecondsRealtime(5.0f);
    if (Button* play = taptoplayBtn.get()) play->setInteractable(true);
    if (Button* fake = taptoplayBtnFake.get()) fake->gameObject().setActive(false);
}

void GameRemote::releasePlayControl() {
    Button* play = taptoplayBtn.get();
    if (play) play->setInteractable(true);
    // The button is made interactable before the press, and the flag is cleared before it too, so
    // a press that leads back here does not press again. Without a play button the tap stays
    // recorded.
    if (hasClickPlayWhileLoading && play) {
        hasClickPlayWhileLoading = false; // one tap starts the game once
        play->press();
    }
    if (Button* fake = taptoplayBtnFake.get()) fake->gameObject().setActive(false);
}

// Both sides end on the higher level. With 7 here and 5 in the cloud, 7 is uploaded; with 3 here
// and 9 in the cloud, nothing is uploaded and the local value becomes 9.
void GameRemote::reconcileLevel() {
    CloudGameService& cloud = Services::cloud();
    const int reached = prefs().getInt(PrefsKeys::levelReached);
    if (cloud.savedLevel() < reached) {
        cloud.setSavedLevel(reached);
        cloud.saveCloud();
    }
    prefs().setInt(PrefsKeys::levelReached, cloud.savedLevel());
}

void GameRemote::OnCloudInited() {
    CloudGameService& cloud = Services::cloud();
    // Unsubscribes itself, so the first load is asked for once.
    cloud.initialised.unsubscribe(cloudInitedId_);
    cloud.setCloudSaving(true);
    cloud.loadCloud();
}

void GameRemote::FailedSign() {
    Time::setTimeScale(1);
    prefs().setInt(PrefsKeys::declinedLogin, 1);
    releasePlayControl();
    canSaveData = false;
}

void GameRemote::OnCloudLoaded(bool) {
    // The handler's argument is not used: being signed in is what decides whether saving is
    // allowed.
    if (!Services::cloud().isSignedIn()) return;
    canSaveData = true;
    reconcileLevel();
    releasePlayControl();
    prefs().setInt(PrefsKeys::declinedLogin, 0);
}

// Needs appVersion from start and the adopted record. With 1.4.0 installed and appVersionBelow at
// 1.5 the comparison gives -1, so the forced prompt shows if isUseForceUpdate is set; an equal
// version shows none. Both prompts can open in one call.
void GameRemote::CheckForUpdateGame() {
    // Must come first: it sets the canShowSoft that the last condition reads.
    DelayShowSoft();
    if (Text* t = destTextForce.get()) t->setText(dataRemote.updateDesBelow);
    if (Text* t = desTextSoft.get()) t->setText(dataRemote.updateDesNewest);
    const std::optional<std::vector<int>> configAppVersion = VersionParts(dataRemote.appVersionBelow);
    const std::optional<std::vector<int>> configAppVersionSoft = VersionParts(dataRemote.appVersionNewest);
    Log::debug("configAppVersionSoft: ", dataRemote.appVersionNewest);
    Log::debug("appVersion: ", Services::settings().appVersion);
    if (!appVersion) {
        Log::warning("update check: the installed version is not digits and points; no prompt");
        return;
    }
    // Each prompt stands on its own version: a record without one still shows the other.
    if (!configAppVersion) {
        if (!dataRemote.appVersionBelow.empty())
            Log::warning("update check: appVersionBelow \"", dataRemote.appVersionBelow,
                         "\" is not digits and points; no forced prompt");
    } else if (CompareVersions(*appVersion, *configAppVersion) < 0 && dataRemote.isUseForceUpdate)
        showPrompt(popupForce, "popupForce");
    if (!configAppVersionSoft) {
        if (!dataRemote.appVersionNewest.empty())
            Log::warning("update check: appVersionNewest \"", dataRemote.appVersionNewest,
                         "\" is not digits and points; no optional prompt");
    } else if (CompareVersions(*appVersion, *configAppVersionSoft) < 0 && dataRemote.isSoftForceUpdate && canShowSoft)
        showPrompt(popUpSoft, "popUpSoft");
}

void GameRemote::showPrompt(const Handle<SceneObject>& prompt, const char* field) {
    if (SceneObject* p = prompt.get())
        p->setActive(true);
    else
        Log::error("GameRemote on \"", gameObject().name(), "\": ", field, " is not set; the prompt is not shown");
}

// Grants the optional prompt and stores today as the day of the grant, whether or not a prompt
// follows. With a delay of 3 and day 100 stored, day 102 gives 2 and is refused, while day 103
// gives 3 and passes. A refusal leaves an earlier grant in place.
void GameRemote::DelayShowSoft() {
    const int last = prefs().getInt(PrefsKeys::LastDayShowSoft);
    const Today now = today();
    // Counted as days since the stored day, so a day stored late in a year allows it again in the next.
    if (last == 0 ||
        static_cast<float>(DaysSince(last, now.dayOfYear, now.daysInLastYear)) >= dataRemote.dayForDelayShow) {
        prefs().setInt(PrefsKeys::LastDayShowSoft, now.dayOfYear);
        canShowSoft = true;
    }
}

void GameRemote::SubscribeToMessages() { subscribeMessages(*messages_, Services::messaging()); }

// Reached from the fetch's worker and from SubscribeToMessages on the component. The lock covers
// both the test and the two subscriptions, so whichever comes second finds a nonzero token and
// adds nothing.
void GameRemote::subscribeMessages(MessageSubscriptions& subscriptions, MessagingService& messaging) {
    const std::lock_guard lock(subscriptions.mutex);
    if (subscriptions.gone || subscriptions.token != 0) return;
    subscriptions.token =
        messaging.subscribeToken([](const std::string& token) { CrashReportMgr::OnTokenReceived(token); });
    subscriptions.message = messaging.subscribeMessage(
        [](const MessagingService::Message& m) { CrashReportMgr::OnMessageReceived(m.from); });
}

void GameRemote::onDestroy() {
    // Under the lock, so a fetch finishing on its worker now cannot add a pair after this.
    const std::lock_guard lock(messages_->mutex);
    messages_->gone = true;
    if (messages_->token == 0) return;
    // Ids are unique in the process: should the service have been replaced, this removes nothing.
    MessagingService& messaging = Services::messaging();
    messaging.unsubscribe(messages_->token);
    messaging.unsubscribe(messages_->message);
    messages_->token = messages_->message = 0;
}

void GameRemote::UpdateGameNow() {
    const std::string& store = Services::settings().storeUrl;
    if (store.empty()) {
        Log::error("GameRemote: the store page address is not set in the service settings");
        return;
    }
    Services::openUrl(store);
}

// Two steps: the flow must first deliver its info, which the launch then needs. An error ends it
// quietly. The callback captures nothing and looks the service up again, so it does not depend on
// this component still existing.
void GameRemote::RequestReview() {
    ReviewService& review = Services::review();
    review.requestReviewFlow([](bool error, ReviewService::ReviewInfo info) {
        if (!error) Services::review().launchReviewFlow(info);
    });
}

void GameRemote::SignIn() {
    // A start after a declined sign-in never listened to the cloud: its load is what allows saving.
    connectCloud();
}

void GameRemote::CloseSoftPrompt() {
    if (SceneObject* p = popUpSoft.get()) p->setActive(false);
}

// Only records the tap; releasePlayControl turns it into a press of the real button.
void GameRemote::ClickPlayWhileLoading() { hasClickPlayWhileLoading = true; }

// Clears the session count, the prompt day and declinedLogin along with the level, so the next
// start tries the cloud again, and reconcileLevel can bring the level back from there.
void GameRemote::ClearData() { prefs().deleteAll(); }

void GameRemote::level_win_continue_Event() {
    AnalyticMgr::LogLevelEvent("level_win_continue", Engine::current().activeScene().name());
}

// Reads the object's own active flag, so no separate state has to follow showPrompt; an unset
// prompt counts as not shown.
bool GameRemote::forcePromptShown() const {
    const SceneObject* p = popupForce.get();
    return p && p->activeSelf();
}

bool GameRemote::softPromptShown() const {
    const SceneObject* p = popUpSoft.get();
    return p && p->activeSelf();
}

} // namespace bq
