// Play: a shipped level with some of its numbers changed by the input, loaded when the checker
// passes it, then a few hundred frames of random pointer input. Finds values that pass the loaders
// but break the simulation (a Box2D assert, a NaN that spreads, a crash).
#include <fuzzer/FuzzedDataProvider.h>

#include <fstream>
#include <map>

#include "fuzz/FuzzSupport.hpp"
#include "game/ball/Ball.hpp"
#include "game/ball/TutorialHand.hpp"
#include "game/camera/FollowCamera.hpp"
#include "game/lives/HeartsManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/TiledMap.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputSystem.hpp"

namespace {

bq::Engine& playEngine() {
    // Never destroyed: at exit it would outlive the object table it tears down against.
    static bq::Engine* e = [] {
        (void)bq::fuzz::workDir();
        bq::Log::setEchoToStderr(false);
        bq::EngineConfig config;
        config.allSystems = false;
        config.systems = {"InputSystem", "PhysicsSystem", "AnimSystem"};
        return new bq::Engine(config);
    }();
    return *e;
}

const nlohmann::json& level(int n) {
    static std::map<int, nlohmann::json> maps;
    auto [it, fresh] = maps.try_emplace(n);
    if (fresh) it->second = bq::SceneFile::readJson(playEngine().asset(bq::SceneManager::scenePath(n + 1)));
    return it->second;
}

// Every number of the map's objects, by its place, for the input to pick from.
void numbers(nlohmann::json& node, std::vector<nlohmann::json*>& out) {
    if (node.is_number())
        out.push_back(&node);
    else if (node.is_object() || node.is_array())
        for (auto& child : node)
            numbers(child, out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bq::Engine& e = playEngine();
    FuzzedDataProvider in(data, size);
    nlohmann::json map = level(in.ConsumeIntegralInRange(1, 6));
    std::vector<nlohmann::json*> places;
    for (auto& layer : map["layers"])
        if (layer.contains("objects")) numbers(layer["objects"], places);
    const int changes = in.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < changes && !places.empty(); ++i) {
        nlohmann::json& n = *places[in.ConsumeIntegralInRange<std::size_t>(0, places.size() - 1)];
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            n = in.ConsumeFloatingPoint<double>();
            break; // anything at all
        case 1:
            n = n.get<double>() * in.ConsumeFloatingPointInRange(-4.0, 4.0);
            break; // a nearby shape
        case 2:
            n = 0;
            break;
        default:
            n = in.ConsumeIntegral<std::int32_t>();
            break;
        }
    }
    const std::string text = map.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const auto file = bq::fuzz::inputFile(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), "play.tmj");
    if (!bq::TiledMap::check(file).empty()) return 0; // refused with a message, as the game would

    bq::Ball::canMove = true;
    bq::Ball::restingUnaimed = true;
    bq::Ball::jumping = false;
    bq::FollowCamera::following = true;
    bq::HeartsManager::justDead = false;
    bq::HeartsManager::stopGame = false;
    bq::TutorialHand::touching = false;
    bq::Input::reset();
    e.loadSceneNow(file, 2);
    nlohmann::json events = nlohmann::json::array();
    const char* kinds[] = {"down", "move", "up"};
    double t = e.system<bq::InputSystem>()->scriptTime();
    while (in.remaining_bytes() > 0 && events.size() < 64) {
        t += in.ConsumeFloatingPointInRange(0.0, 1.0);
        events.push_back({{"t", t},
                          {"type", kinds[in.ConsumeIntegralInRange(0, 2)]},
                          {"x", in.ConsumeFloatingPointInRange(-20.0, 60.0)},
                          {"y", in.ConsumeFloatingPointInRange(-10.0, 30.0)},
                          {"space", "world"}});
    }
    try {
        e.system<bq::InputSystem>()->play(bq::InputScript::parse({{"events", events}}, "play"), "play");
    } catch (const bq::InputScriptError&) {
        // A script the game would refuse at its start; the level still runs untouched.
    }
    for (int f = 0; f < 400; ++f)
        e.frame();
    return 0;
}
