/*
 * Runs the settings panel: it loads the stored switches when enabled, and each control writes its
 * change and redraws its own label. Sound and music go through preferences, a pair of flags and a
 * mixer snapshot; fullscreen and interface size are read back from the systems that own them.
 * Language takes two steps, since LanguageClick only moves the choice and ApplyClick saves and
 * selects it. Links also take two: ClickItemLink remembers the index and OpenLink resolves it. The
 * language part of enabling runs as a coroutine because the locales may not be ready yet.
 */
#include "game/ui/SettingPanel.hpp"

#include <algorithm>
#include <iterator>
#include <string>

#include "game/audio/AudioData.hpp"
#include "game/audio/MusicManager.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/services/GameRemote.hpp"
#include "game/ui/SwitchLook.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/locale/LocalizeStringEvent.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/services/CloudGameService.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"

namespace bq {

// The registered names are plain strings, so renaming a member in C++ does not rename its entry
// here, and whatever looks it up by string depends on the old spelling.
BQ_COMPONENT(SettingPanel) {
    using P = SettingPanel;
    type.field("sfx", &P::sfx)
        .field("music", &P::music)
        .field("motion", &P::motion)
        .field("fullscreen", &P::fullscreen)
        .field("interfaceSize", &P::interfaceSize)
        .field("onString", &P::onString)
        .field("offString", &P::offString)
        .field("SFXEnbldMusicEnbld", &P::SFXEnbldMusicEnbld)
        .field("SFXDisbldMusicEnbld", &P::SFXDisbldMusicEnbld)
        .field("SFXEnbldMusicDisbld", &P::SFXEnbldMusicDisbld)
        .field("SFXDisbldMusicDisbld", &P::SFXDisbldMusicDisbld)
        .field("buttonMusicTgl", &P::buttonMusicTgl)
        .field("buttonSFXTgl", &P::buttonSFXTgl)
        .field("cloudSaveText", &P::cloudSaveText)
        .field("cloudIcon", &P::cloudIcon)
        .field("cloudGGGreen", &P::cloudGGGreen)
        .field("cloudGGGray", &P::cloudGGGray)
        .field("cloudOnString", &P::cloudOnString)
        .field("cloudOffString", &P::cloudOffString)
        .field("cloudOffAndroid", &P::cloudOffAndroid)
        .field("cloudOnAndroid", &P::cloudOnAndroid)
        .field("linkpopup", &P::linkpopup)
        .field("contactSP", &P::contactSP)
        .field("TOU", &P::TOU)
        .field("privacyPolicy", &P::privacyPolicy)
        .field("website", &P::website)
        .field("languageText", &P::languageText)
        .field("versionText", &P::versionText)
        .method("toggle_sfx", &P::toggle_sfx)
        .method("toggle_music", &P::toggle_music)
        .method("toggle_motion", &P::toggle_motion)
        .method("toggle_fullscreen", &P::toggle_fullscreen)
        .method("cycle_interface_size", &P::cycle_interface_size)
        .method("update_colors", &P::update_colors)
        .method("LanguageClick", &P::LanguageClick)
        .method("ApplyClick", &P::ApplyClick)
        .method("CloudSaveClick", &P::CloudSaveClick)
        .method("ClickItemLink", &P::ClickItemLink)
        .method("OpenLink", &P::OpenLink)
        .method("TurnCloudSaveOn", &P::TurnCloudSaveOn)
        .method("TurnCloudSaveOff", &P::TurnCloudSaveOff);
}

namespace {
// No list index is negative, so -1 can stand for "nothing saved".
constexpr int kAbsent = -1;
const Color kWhite{255, 255, 255, 255};
const Color kBlack{0, 0, 0, 255};
const Color kDarkGrey{60, 60, 60, 255};

Prefs& prefs() { return Engine::current().prefs(); }
// A missing key reads as On, so on a first run both sound and music count as switched on.
bool stored(const char* key, const char* value) { return prefs().getString(key, PrefsKeys::On) == value; }
} // namespace

void SettingPanel::onEnable() {
    sfxIsOn_ = stored(PrefsKeys::SFX_State, PrefsKeys::On);
    musicIsOn_ = stored(PrefsKeys::MUSIC_State, PrefsKeys::On);
    if (Text* t = versionText.get())
        t->setText(Services::settings().appVersion);
    else
        Log::error("SettingPanel on \"", gameObject().name(), "\": field \"versionText\" is not set");
    bind(sfx, "sfx", sfxIsOn_ ? onString : offString);
    bind(music, "music", musicIsOn_ ? onString : offString);
    // This label is tested first because bind logs an error for an empty handle.
    if (motion) bind(motion, "motion", reduceMotionIsOn() ? onString : offString);
    // Seeded here so that the first update() does not take the current window mode for a change.
    shownFullscreen_ = RenderSystem::fullscreen();
    showFullscreen();
    showInterfaceSize();
    update_colors();
    refreshCloud();
    // The language label is filled in by this coroutine, so it can lag behind the other labels.
    startCoroutine(StartCheck());
}

// Label and icon follow the sign-in alone. Whether saving is enabled shows only in which panel
// CloudSaveClick opens.
void SettingPanel::refreshCloud() {
    const bool signedIn = Services::cloud().isSignedIn();
    bind(cloudSaveText, "cloudSaveText", signedIn ? cloudOnString : cloudOffString);
    if (Text* t = cloudSaveText.get()) t->color = signedIn ? kWhite : kBlack;
    if (Image* icon = cloudIcon.get())
        icon->setSprite(signedIn ? cloudGGGreen : cloudGGGray);
    else
        Log::error("SettingPanel on \"", gameObject().name(), "\": field \"cloudIcon\" is not set");
}

// Selects the device's language first and then lets a valid saved index override it. If the device
// points to locale 2 and 0 is saved, the panel ends on 0. If the device's language has no locale,
// the current selection stands until a saved index replaces it.
Task SettingPanel::StartCheck() {
    LocalizationSettings::initialize();
    // The locale list and the selection are read only after this wait.
    co_await WaitUntil([] { return LocalizationSettings::isInitialized(); });
    const auto& locales = LocalizationSettings::availableLocales();
    const SystemLanguage language = LocalizationSettings::systemLanguage();
    if (language == SystemLanguage::Unknown) {
        LocalizationSettings::setSelectedIndex(0);
    } else if (const auto locale = LocalizationSettings::localeForSystemLanguage(language)) {
        Log::debug("Set Locale: ", locale->code);
        LocalizationSettings::setSelectedLocale(*locale);
    }

    int saved = prefs().getInt(PrefsKeys::languageIndex, kAbsent);
    // With seven locales, a saved 9 is logged and treated as absent. A saved -1 already means
    // absent and is not logged.
    if (saved != kAbsent && (saved < 0 || saved >= static_cast<int>(locales.size()))) {
        // A damaged or foreign preferences file: the device's language stays, the key is kept.
        Log::error("SettingPanel: the saved \"", PrefsKeys::languageIndex, "\" ", saved,
                   " in prefs.json names no locale (", locales.size(), " available); the device language is used");
        saved = kAbsent;
    }
    if (saved == kAbsent) {
        const Locale& selected = LocalizationSettings::selectedLocale();
        // Finds the list position of the selected locale so that LanguageClick steps on from what
        // is shown. If no name matches, languageIndex keeps its earlier value.
        for (int i = 0; i < static_cast<int>(locales.size()); ++i)
            if (locales[i].name == selected.name) languageIndex = i;
        if (Text* t = languageText.get()) t->setText(selected.name);
    } else {
        // The range check above makes this index valid for the list.
        languageIndex = saved;
        if (Text* t = languageText.get()) t->setText(locales[languageIndex].name);
        LocalizationSettings::setSelectedIndex(languageIndex);
    }
    if (!languageText) Log::error("SettingPanel on \"", gameObject().name(), "\": field \"languageText\" is not set");
    Log::debug(LocalizationSettings::selectedLocale().name);
}

bool SettingPanel::reduceMotionIsOn() const { return prefs().getInt(PrefsKeys::ReduceMotion, 0) != 0; }

void SettingPanel::showSwitch(const Handle<Text>& label, bool on) {
    Text* t = label.get();
    if (!t) return;
    t->color = on ? kWhite : kDarkGrey;
    if (SceneObject* track = t->gameObject().parent())
        if (auto* look = track->getComponent<SwitchLook>()) look->show(on);
}

// Sound and music are read from the preferences, not from the flags, so a toggle must write its
// preference before calling this.
void SettingPanel::update_colors() {
    showSwitch(music, !stored(PrefsKeys::MUSIC_State, PrefsKeys::Off));
    showSwitch(sfx, !stored(PrefsKeys::SFX_State, PrefsKeys::Off));
    showSwitch(motion, reduceMotionIsOn());
    showSwitch(fullscreen, RenderSystem::fullscreen());
}

void SettingPanel::showFullscreen() {
    if (fullscreen) bind(fullscreen, "fullscreen", RenderSystem::fullscreen() ? onString : offString);
}

// F11 flips the same preference while the panel is open: the switch follows it.
void SettingPanel::update() {
    // Compares with the last mode drawn, so the label is bound again only on a change, not in
    // every frame.
    if (fullscreen && shownFullscreen_ != RenderSystem::fullscreen()) {
        shownFullscreen_ = RenderSystem::fullscreen();
        showFullscreen();
        showSwitch(fullscreen, shownFullscreen_);
    }
}

void SettingPanel::showInterfaceSize() {
    if (Text* t = interfaceSize.get()) t->setText(std::to_string(UiSystem::interfaceSizePercent()) + " %");
}

void SettingPanel::cycle_interface_size() {
    const auto& sizes = UiSystem::kInterfaceSizes;
    const int now = UiSystem::interfaceSizePercent();
    const auto* at = std::find(std::begin(sizes), std::end(sizes), now);
    // Steps to the next entry and wraps at the end: 125 gives 150, and 150 gives 100.
    const int next = at + 1 < std::end(sizes) ? *(at + 1) : sizes[0];
    play(buttonSFXTgl);
    // Written before the label is redrawn, because showInterfaceSize asks UiSystem for the size
    // and does not use next.
    prefs().setInt(UiSystem::kInterfaceSizeKey, next);
    showInterfaceSize();
}

// Reads both flags, so the caller must update its own flag first. Sound off with music on gives
// SFXDisbldMusicEnbld.
void SettingPanel::applySnapshot() {
    if (sfxIsOn_)
        (musicIsOn_ ? SFXEnbldMusicEnbld : SFXEnbldMusicDisbld).TransitionTo(0);
    else
        (musicIsOn_ ? SFXDisbldMusicEnbld : SFXDisbldMusicDisbld).TransitionTo(0);
}

// The new state is the opposite of the stored one: a stored Off makes on true. The order matters:
// the flag is set before applySnapshot reads it, the click starts before the snapshot can silence
// it, and the preference is written before update_colors reads it.
void SettingPanel::toggle_sfx() {
    const bool on = stored(PrefsKeys::SFX_State, PrefsKeys::Off);
    bind(sfx, "sfx", on ? onString : offString);
    sfxIsOn_ = on;
    play(buttonSFXTgl);
    prefs().setString(PrefsKeys::SFX_State, on ? PrefsKeys::On : PrefsKeys::Off);
    applySnapshot();
    MusicManager::Instance().PauseSFX();
    update_colors();
}

// Same order as toggle_sfx, for the same reasons. The other switch's flag is left alone, so the
// snapshot still respects it.
void SettingPanel::toggle_music() {
    const bool on = stored(PrefsKeys::MUSIC_State, PrefsKeys::Off);
    bind(music, "music", on ? onString : offString);
    musicIsOn_ = on;
    play(buttonMusicTgl);
    prefs().setString(PrefsKeys::MUSIC_State, on ? PrefsKeys::On : PrefsKeys::Off);
    applySnapshot();
    MusicManager::Instance().PauseInGamemusic();
    update_colors();
}

// A missing preference counts as off, so the first press writes 1.
void SettingPanel::toggle_motion() {
    const bool on = !reduceMotionIsOn();
    bind(motion, "motion", on ? onString : offString);
    play(buttonSFXTgl);
    prefs().setInt(PrefsKeys::ReduceMotion, on ? 1 : 0);
    update_colors();
}

void SettingPanel::toggle_fullscreen() {
    play(buttonSFXTgl);
    RenderSystem::setFullscreen(!RenderSystem::fullscreen());
    // Redraws the switch at once if the mode has already changed; otherwise a later frame's
    // update() picks it up.
    update();
}

// Moves the choice and shows its name, but saves nothing. Enabling the panel again runs
// StartCheck, which returns to the saved language or the device's.
void SettingPanel::LanguageClick() {
    play(buttonSFXTgl);
    const auto& locales = LocalizationSettings::availableLocales();
    const int count = static_cast<int>(locales.size());
    // With seven locales the presses go 0, 1, 2, 3, 4, 6 and back to 0. With six, the step from 4
    // gives 6, which is past the end, so it becomes 0. A start at 5, set from the device's
    // language, goes on to 6.
    if (languageIndex < count - 1) {
        // The control never offers index 5: the device language reaches the locale there.
        languageIndex = languageIndex == 4 ? 6 : languageIndex + 1;
        // With fewer than seven locales the step from 4 would leave the list.
        if (languageIndex >= count) languageIndex = 0;
    } else {
        languageIndex = 0;
    }
    if (Text* t = languageText.get())
        t->setText(locales[languageIndex].name);
    else
        Log::error("SettingPanel on \"", gameObject().name(), "\": field \"languageText\" is not set");
}

// Once this is written, StartCheck prefers it to the device's language on later enablings.
void SettingPanel::ApplyClick() {
    prefs().setInt(PrefsKeys::languageIndex, languageIndex);
    LocalizationSettings::setSelectedIndex(languageIndex);
}

void SettingPanel::CloudSaveClick() {
    const CloudGameService& cloud = Services::cloud();
    // Both conditions are needed: a signed-in player with saving switched off is offered the panel
    // that turns it on.
    if (cloud.isSignedIn() && cloud.isCloudSavingEnabled())
        show(cloudOffAndroid, "cloudOffAndroid", true);
    else
        show(cloudOnAndroid, "cloudOnAndroid", true);
}

void SettingPanel::TurnCloudSaveOn() {
    show(cloudOnAndroid, "cloudOnAndroid", false);
    CloudGameService& cloud = Services::cloud();
    // Without a sign-in nothing is switched on here: the saving setting, canSaveData and the label
    // stay as they are.
    if (!cloud.isSignedIn()) {
        // The start-up's sequence finishes the cloud part once the sign-in answers.
        GameRemote::Instance().SignIn();
        return;
    }
    cloud.setCloudSaving(true);
    // Set together with the service's own setting, here and in TurnCloudSaveOff, so that the two
    // agree.
    GameRemote::canSaveData = true;
    refreshCloud();
}

// Stops the saving but does not sign the player out.
void SettingPanel::TurnCloudSaveOff() {
    show(cloudOffAndroid, "cloudOffAndroid", false);
    Services::cloud().setCloudSaving(false);
    GameRemote::canSaveData = false;
    refreshCloud();
}

// An address authored on the component wins over the one in the service settings. If neither
// exists, or the index is outside 0 to 3, the result is empty, which OpenLink takes as "nothing to
// open".
std::string SettingPanel::linkAddress(int index) const {
    const auto& links = Services::settings().links;
    const auto configured = [&links](const std::string& authored, const char* name) {
        if (!authored.empty()) return authored;
        const auto it = links.find(name);
        return it == links.end() ? std::string() : it->second;
    };
    switch (index) {
    case 0:
        return configured(contactSP, "support");
    case 1:
        return configured(TOU, "terms");
    case 2:
        return configured(privacyPolicy, "privacy");
    case 3:
        return configured(website, "website");
    default:
        return {};
    }
}

void SettingPanel::ClickItemLink(int index) {
    // Stored before the popup appears, because OpenLink takes no argument and reads the index from
    // here. Until a first click it is -1, which has no address.
    linkIndex = index;
    show(linkpopup, "linkpopup", true);
}

void SettingPanel::OpenLink() {
    const std::string address = linkAddress(linkIndex);
    if (address.empty()) {
        Log::warning("SettingPanel: link ", linkIndex, " has no address; nothing is opened");
        return;
    }
    Services::openUrl(address);
}

// A missing cue is simply silent, whereas a missing label or panel is logged by bind and show.
void SettingPanel::play(const std::shared_ptr<AudioData>& cue) {
    if (cue) cue->Play(transform().position());
}

// Changes the label through its LocalizeStringEvent and not by setting text, so the label's object
// needs that component. If the label or the component is missing, the error names the field and
// nothing changes.
void SettingPanel::bind(const Handle<Text>& label, const char* field, const LocalizedString& s) {
    Text* t = label.get();
    auto* binding = t ? t->gameObject().getComponent<LocalizeStringEvent>() : nullptr;
    if (!binding) {
        Log::error("SettingPanel on \"", gameObject().name(), "\": field \"", field,
                   "\" is not set or has no LocalizeStringEvent");
        return;
    }
    binding->setStringReference(s);
}

void SettingPanel::show(const Handle<SceneObject>& panel, const char* field, bool shown) {
    if (SceneObject* p = panel.get())
        p->setActive(shown);
    else
        Log::error("SettingPanel on \"", gameObject().name(), "\": field \"", field, "\" is not set");
}

} // namespace bq
