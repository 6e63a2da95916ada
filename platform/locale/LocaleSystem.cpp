/*
 * Ties the static localisation settings to the engine's life. The constructor wipes them, applies
 * a `--locale` choice and starts the initialisation. After that endFrame polls, which runs the
 * callbacks waiting for completion, and shutdown drops the listeners.
 */
#include "platform/locale/LocaleSystem.hpp"

#include "platform/core/CommandLine.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/locale/LocalizationSettings.hpp"

namespace bq {

BQ_SYSTEM(LocaleSystem, 490);
BQ_OPTION("--locale", "CODE", "show the game in the locale CODE (en, de, fr, es, it, pt-BR, ru, tr, pl, pt)",
          [](const std::string& code) -> std::optional<std::string> {
              if (LocalizationSettings::indexOf(code) >= 0) return std::nullopt;
              return "no locale \"" + code + "\" in assets/strings/locales.json";
          });

LocaleSystem::LocaleSystem(Engine& engine) {
    // Must come first: it also forgets the selection and the device override, so a later reset
    // would undo the option handled below.
    LocalizationSettings::reset();
    const Options& options = engine.config().options;
    if (options.has("--locale")) {
        const std::string code = options.value("--locale");
        if (LocalizationSettings::indexOf(code) < 0) {
            Log::error("--locale ", code, ": no such locale; using ", LocalizationSettings::selectedLocale().code);
        } else {
            LocalizationSettings::setSelectedLocale(code);
            LocalizationSettings::setSystemLocaleOverride(code);
        }
    }
    LocalizationSettings::initialize();
}

void LocaleSystem::endFrame() { LocalizationSettings::poll(); }

void LocaleSystem::report(nlohmann::json& out) const {
    out["locale"] = {{"selected", LocalizationSettings::selectedLocale().code},
                     {"initialized", LocalizationSettings::isInitialized()}};
}

// The listeners sit in static state that outlasts this object, so they are removed here.
void LocaleSystem::shutdown() { LocalizationSettings::selectedLocaleChanged().clear(); }

} // namespace bq
