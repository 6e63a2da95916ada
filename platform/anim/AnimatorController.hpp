#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.hpp"

namespace bq {

enum class AnimParamType { Bool, Trigger, Float, Int };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    float defaultValue = 0; // bools and triggers as 0 or 1
};

enum class ConditionMode { True, False, Greater, Less, Equals, NotEqual };

struct AnimCondition {
    int parameter = -1; // index into the controller's parameters
    ConditionMode mode = ConditionMode::True;
    float threshold = 0;
};

struct AnimTransition {
    int to = -1;                           // state index in the same layer
    std::vector<AnimCondition> conditions; // all must hold
    std::optional<float> exitTime;         // normalized time of the source state before it may fire
    float duration = 0;                    // crossfade seconds; 0 switches cleanly
    bool canTransitionToSelf = false;      // any-state transitions only
};

struct AnimState {
    std::string name;
    float speed = 1;
    AnimationClip clip;
    std::vector<AnimTransition> transitions; // checked in order; the first that holds fires
};

struct AnimLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimState> states;
    std::vector<AnimTransition> anyState; // checked before the current state's own
    [[nodiscard]] int stateIndex(const std::string& stateName) const;
};

/// A state machine asset (`assets/animators/*.json`): parameters, layers of named states, transitions.
///
/// `{"parameters": [{"name": "jump", "type": "bool", "default": false}, ...],
///   "restoreOnDisable": false,
///   "clips": {"spin": CLIP, ...},
///   "layers": [{"name": "Base", "defaultState": "Idle",
///               "anyState": [TRANSITION, ...],
///               "states": [{"name": "Idle", "speed": 1, "clip": CLIP or "spin",
///                           "transitions": [{"to": "jump", "conditions": [{"parameter": "jump", "mode": "true"}],
///                                            "exitTime": 0.9, "duration": 0.1}]}]}]}`
/// Condition modes: "true", "false" (bools; "true" also fires a trigger), "greater", "less"
/// (floats and ints, with "threshold"), "equals", "notEqual" (ints).
struct AnimatorController {
    std::string file;
    std::vector<AnimParameter> parameters;
    std::vector<AnimLayer> layers;
    bool restoreOnDisable = false; // a disabled machine puts back what it animated

    [[nodiscard]] int parameterIndex(const std::string& name) const;

    /// Loads (once per path) an asset; throws `AnimAssetError` naming the file and the place.
    [[nodiscard]] static std::shared_ptr<const AnimatorController> load(const std::filesystem::path& file);
    /// Resolves an authored asset name: "idle1.json" and "animators/idle1.json" both name assets/animators/idle1.json.
    [[nodiscard]] static std::filesystem::path assetPath(const std::string& authored);
};

} // namespace bq
