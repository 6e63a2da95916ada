/*
 * Reads animator assets from JSON, checks them and keeps the results in a cache by file path.
 * Parameters are read first, then a layer's state names, then its clips and transitions, because
 * conditions and transitions are stored as indices into lists that must be filled by then. A
 * broken rule fails at the node concerned and ends the parse, so a finished controller has each
 * condition and transition resolved. Animator depends on that and uses these indices without
 * checking them.
 */
#include "platform/anim/AnimatorController.hpp"

#include <map>

#include "platform/anim/AnimAssetReader.hpp"
#include "platform/core/Engine.hpp"

namespace bq {

namespace {

AnimParamType parseType(const AssetNode& node) {
    const std::string s = node.string();
    if (s == "bool") return AnimParamType::Bool;
    if (s == "trigger") return AnimParamType::Trigger;
    if (s == "float") return AnimParamType::Float;
    if (s == "int") return AnimParamType::Int;
    node.fail("a parameter's type is \"bool\", \"trigger\", \"float\" or \"int\", got \"" + s + "\"");
}

// Resolves the parameter first, since its type decides which modes are allowed: a trigger takes
// only true, a bool true or false, a float greater or less, and an int any of the four number
// modes.
AnimCondition parseCondition(const AssetNode& node, const AnimatorController& c) {
    AnimCondition cond;
    const AssetNode pn = node["parameter"];
    const std::string name = pn.string();
    cond.parameter = c.parameterIndex(name);
    if (cond.parameter < 0) pn.fail("no parameter named \"" + name + "\"");
    const AnimParamType type = c.parameters[static_cast<std::size_t>(cond.parameter)].type;
    const AssetNode mn = node["mode"];
    const std::string mode = mn.string();
    const bool numeric = type == AnimParamType::Float || type == AnimParamType::Int;
    if (mode == "true")
        cond.mode = ConditionMode::True;
    else if (mode == "false")
        cond.mode = ConditionMode::False;
    else if (mode == "greater")
        cond.mode = ConditionMode::Greater;
    else if (mode == "less")
        cond.mode = ConditionMode::Less;
    else if (mode == "equals")
        cond.mode = ConditionMode::Equals;
    else if (mode == "notEqual")
        cond.mode = ConditionMode::NotEqual;
    else
        mn.fail("unknown mode \"" + mode + "\" (true, false, greater, less, equals or notEqual)");

    const bool boolMode = cond.mode == ConditionMode::True || cond.mode == ConditionMode::False;
    if (type == AnimParamType::Trigger && cond.mode != ConditionMode::True)
        mn.fail("the trigger \"" + name + "\" can only be tested with \"true\"");
    if (type == AnimParamType::Bool && !boolMode)
        mn.fail("the bool \"" + name + "\" is tested with \"true\" or \"false\"");
    if (numeric && boolMode) mn.fail("\"" + name + "\" is a number: test it with greater, less, equals or notEqual");
    // Animator compares for equality after rounding, so a float of 0.6 would count as equal to 1.
    if (type == AnimParamType::Float && (cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEqual))
        mn.fail("the float \"" + name + "\" is tested with greater or less");
    // The other modes ignore the threshold, so it is only read for numbers.
    if (numeric) cond.threshold = node["threshold"].number();
    return cond;
}

// Needs the complete parameter list and all state names of the layer, though not yet the states'
// clips or transitions.
AnimTransition parseTransition(const AssetNode& node, const AnimLayer& layer, const AnimatorController& c) {
    AnimTransition t;
    const AssetNode to = node["to"];
    t.to = layer.stateIndex(to.string());
    if (t.to < 0) to.fail("no state named \"" + to.string() + "\" in layer \"" + layer.name + "\"");
    if (node.has("conditions")) {
        const AssetNode conds = node["conditions"];
        conds.array();
        for (std::size_t i = 0; i < conds.size(); ++i)
            t.conditions.push_back(parseCondition(conds[i], c));
    }
    // An explicit null counts as no exit time. That differs from 0, which is an exit time that is
    // met at once.
    if (node.has("exitTime") && !node["exitTime"].json().is_null()) {
        t.exitTime = node["exitTime"].number();
        if (*t.exitTime < 0) node["exitTime"].fail("exit time is a normalized time, 0 or more");
    }
    // With neither, the transition would hold on every step and its source state would be left
    // immediately.
    if (t.conditions.empty() && !t.exitTime) node.fail("a transition needs a condition or an exit time");
    t.duration = node.number("duration", 0);
    if (t.duration < 0) node["duration"].fail("a transition's duration is 0 seconds or more");
    // Animator looks at this only for anyState transitions; a state's own transition may lead back
    // to itself without it.
    t.canTransitionToSelf = node.boolean("canTransitionToSelf", false);
    return t;
}

AnimatorController parse(const AnimAssetReader& reader) {
    const AssetNode root = reader.root();
    root.object();
    AnimatorController c;
    c.file = reader.file().string();
    c.restoreOnDisable = root.boolean("restoreOnDisable", false);

    // Optional: a machine can run on exit times alone.
    if (root.has("parameters")) {
        const AssetNode params = root["parameters"];
        params.array();
        for (std::size_t i = 0; i < params.size(); ++i) {
            const AssetNode p = params[i];
            AnimParameter param;
            param.name = p["name"].string();
            // Lookups by name stop at the first match, so a second parameter of that name could
            // never be reached.
            if (c.parameterIndex(param.name) >= 0) p["name"].fail("a second parameter named \"" + param.name + "\"");
            param.type = parseType(p["type"]);
            if (p.has("default")) {
                const AssetNode d = p["default"];
                // Values are floats at run time whatever the type, so true becomes 1 and false 0,
                // and a plain number is accepted too.
                param.defaultValue = d.json().is_boolean() ? (d.boolean() ? 1.0f : 0.0f) : d.number();
            }
            c.parameters.push_back(param);
        }
    }

    const AssetNode layers = root["layers"];
    layers.array();
    if (layers.size() == 0) layers.fail("a machine needs at least one layer");
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const AssetNode ln = layers[li];
        AnimLayer layer;
        // Unnamed layers become "Base Layer", "Layer 1", "Layer 2" and so on.
        layer.name = ln.string("name", li == 0 ? "Base Layer" : "Layer " + std::to_string(li));
        // The first layer has weight 1; a weight written there is not read.
        layer.weight = li == 0 ? 1.0f : ln.number("weight", 1);
        const AssetNode states = ln["states"];
        states.array();
        if (states.size() == 0) states.fail("a layer needs at least one state");
        // Names first, so that transitions may lead to states written after them.
        for (std::size_t si = 0; si < states.size(); ++si) {
            AnimState s;
            s.name = states[si]["name"].string();
            if (layer.stateIndex(s.name) >= 0) states[si]["name"].fail("a second state named \"" + s.name + "\"");
            layer.states.push_back(std::move(s));
        }
        for (std::size_t si = 0; si < states.size(); ++si) {
            const AssetNode sn = states[si];
            // This reference stays valid because the list of states no longer grows in this second
            // pass.
            AnimState& s = layer.states[si];
            s.speed = sn.number("speed", 1);
            if (sn.has("clip")) {
                const AssetNode clip = sn["clip"];
                if (clip.json().is_string()) {
                    const std::string clipName = clip.string();
                    // A string refers to the asset's shared "clips". The clip is parsed anew for
                    // each state that names it, so every state owns its copy.
                    if (!root.has("clips") || !root["clips"].has(clipName))
                        clip.fail("no clip named \"" + clipName + "\" under \"clips\"");
                    s.clip = AnimationClip::parse(root["clips"][clipName], clipName);
                } else {
                    // A clip written in place goes by the name of its state.
                    s.clip = AnimationClip::parse(clip, s.name);
                }
            } else {
                // A state without a clip simply waits; one second gives exit times a meaning.
                s.clip.name = s.name;
                // Animator divides by the duration to get normalized time, so it must not stay 0.
                // At speed 1, an exit time of 2.5 then means 2.5 seconds in the state.
                s.clip.duration = 1;
                s.clip.loop = true;
            }
            if (sn.has("transitions")) {
                const AssetNode ts = sn["transitions"];
                ts.array();
                for (std::size_t ti = 0; ti < ts.size(); ++ti)
                    s.transitions.push_back(parseTransition(ts[ti], layer, c));
            }
        }
        if (ln.has("anyState")) {
            const AssetNode any = ln["anyState"];
            any.array();
            // Read after the second pass, though it needs only the names; the targets are looked
            // up in this layer alone.
            for (std::size_t ti = 0; ti < any.size(); ++ti)
                layer.anyState.push_back(parseTransition(any[ti], layer, c));
        }
        if (ln.has("defaultState")) {
            const AssetNode d = ln["defaultState"];
            layer.defaultState = layer.stateIndex(d.string());
            if (layer.defaultState < 0) d.fail("no state named \"" + d.string() + "\"");
        }
        c.layers.push_back(std::move(layer));
    }
    return c;
}

} // namespace

// Gives -1 for an unknown name. The parser also calls it while the list is still growing, to find
// out whether a name is taken.
int AnimLayer::stateIndex(const std::string& stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// The position found here is also the parameter's place in each Animator's list of values, so the
// order must not change after loading.
int AnimatorController::parameterIndex(const std::string& name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Both "hero.json" and "animators/hero.json" lead to animators/hero.json under the assets
// directory; an absolute path is returned as it is.
std::filesystem::path AnimatorController::assetPath(const std::string& authored) {
    std::filesystem::path p(authored);
    if (p.is_absolute()) return p;
    const std::filesystem::path base =
        Engine::tryCurrent() ? Engine::current().assetsDir() : std::filesystem::path(BONQUIL_SOURCE_ASSETS);
    // The empty test comes first because an empty path has no first element to look at.
    if (!authored.empty() && *p.begin() == "animators") return base / p;
    return base / "animators" / p;
}

std::shared_ptr<const AnimatorController> AnimatorController::load(const std::filesystem::path& file) {
    // With the file's time, so an edited asset is read again and takes the old one's place.
    static std::map<std::string, std::pair<std::filesystem::file_time_type, std::shared_ptr<const AnimatorController>>>
        cache;
    std::error_code ec;
    // The overload with an error code does not throw: a file whose time cannot be read skips the
    // cache and goes to the reader. The time is taken before reading, so an edit made during the
    // parse shows as a newer time on the next load.
    const auto stamp = std::filesystem::last_write_time(file, ec);
    if (!ec)
        if (auto it = cache.find(file.string()); it != cache.end() && it->second.first == stamp)
            return it->second.second;
    AnimAssetReader reader(file);
    auto controller = std::make_shared<const AnimatorController>(parse(reader));
    // Reached only when parsing succeeded, so a damaged edit does not replace the cached entry.
    // Animators that hold the previous controller keep it alive and go on using it.
    if (!ec) cache[file.string()] = {stamp, controller};
    return controller;
}

} // namespace bq
