#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Vec2.hpp"

namespace bq {

class Engine;
class Options;
class Scene;

/// Where the ball starts when a designer asks for it: `--start-at X,Y` (world units) or
/// `--start-at ID` (a map object's id: its point, or the middle of a rectangle's top), at rest,
/// with the level's opening skipped. `--no-intro` skips the opening (the countdown and the
/// glide to the gate) on its own.
class LevelStart {
public:
    struct Spot {
        std::optional<Vec2> point;
        std::int64_t objectId = 0;
    };
    /// `X,Y` or a whole number above 0; nothing when the text is neither.
    [[nodiscard]] static std::optional<Spot> parse(const std::string& value);

    /// Follows the command line on every later load: the ball goes to the spot whenever `opened`
    /// (the scene the command line named) loads, and a level opens with no opening when a spot or
    /// `--no-intro` was given.
    static void install(Engine& engine, const Options& options, const std::filesystem::path& opened);

    /// Puts the ball at `spot` in a freshly loaded scene, at rest. Returns what is wrong when the
    /// spot cannot be found in it.
    static std::optional<std::string> place(Engine& engine, Scene& scene, const Spot& spot);
    /// No countdown and no glide to the gate in a freshly loaded level; false when it has no follow camera.
    static bool skipOpening(Engine& engine);

    /// Where the ball of the last level loaded started, for the report: `x`, `y`, `from`, `intro`.
    [[nodiscard]] static const nlohmann::json& started() { return started_; }
    /// What kept the last load from using the spot asked for; empty when nothing did.
    [[nodiscard]] static const std::string& error() { return error_; }

private:
    static inline nlohmann::json started_;
    static inline std::string error_;
};

} // namespace bq
