#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

class Engine;
class Scene;
class Text;

/// A designer's `--watch`: plays a level map while it is edited. When the file changes on disk
/// it is checked; a map that passes reloads in place (the camera where it was, the ball too
/// where it still fits, no opening), one that fails shows the checker's lines over the game,
/// which keeps playing the last good version until the file is fixed. Every verdict is printed
/// in the checker's format.
///
/// Lives on a persistent object, so it outlasts the loads it asks for. Made after `LevelStart` is
/// installed, it hears each load after it: a ball that cannot stay goes where the start put it.
class MapWatcher : public Component {
public:
    std::filesystem::path file;
    float pollInterval = 0.1f; // seconds of unscaled time between looks at the file (a look is one stat)

    /// The persistent watcher of `file`, whose scene is already loaded (or failed to load).
    static MapWatcher& watch(Engine& engine, const std::filesystem::path& file);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    /// The checker's lines for the file as last examined; empty when it passed.
    [[nodiscard]] const std::vector<std::string>& problems() const { return problems_; }
    [[nodiscard]] int reloads() const { return reloads_; }
    [[nodiscard]] bool overlayShown() const;
    /// The messages the overlay shows (the checker's lines), "" when it is hidden.
    [[nodiscard]] std::string overlayText() const;

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    [[nodiscard]] std::optional<Stamp> stampNow() const;
    void examine();
    void showProblems();
    void keepPlaceAcrossLoad(Scene& scene);

    std::optional<Stamp> examined_; // the version last checked
    std::optional<Stamp> seen_;     // the version of the last look: a change counts once it holds still
    float sinceLook_ = 0;
    std::vector<std::string> problems_;
    int reloads_ = 0;
    bool passedOnce_ = false; // a version that passed is loaded, so the game plays behind the overlay
    struct Kept {
        std::optional<Vec3> camera, ball;
    };
    std::optional<Kept> kept_;
    int subscription_ = 0;
    Handle<SceneObject> overlay_;
    Handle<Text> messages_;
    Handle<Text> title_;
    std::string titleAuthored_;
};

} // namespace bq
