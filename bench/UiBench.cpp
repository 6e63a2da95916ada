// One frame of a menu panel (30 elements, 20 of them texts) at 1280x720: the event system's raycast,
// the components' frame steps and the drawing of the canvas into a software renderer. The world
// under the panel (clearing the screen) belongs to the render system and is not timed here.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/OffscreenTarget.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextCache.hpp"

namespace {

using namespace bq;

SceneObject& element(Scene& scene, SceneObject& parent, const char* name, Vec2 pos, Vec2 size) {
    SceneObject& o = scene.createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return o;
}

// A settings-like panel on a 1920x1080 canvas: a backdrop, a title, 9 buttons with labels and icons
// and a column of 10 value texts: 30 elements, 20 texts.
void buildMenu(Scene& scene) {
    SceneObject& root = scene.createObject("Canvas");
    root.addComponent<Canvas>().referenceResolution = {1920, 1080};
    SceneObject& panel = element(scene, root, "Panel", {360, -140}, {1200, 800});
    panel.addComponent<Image>().color = {24, 34, 47, 255};
    SceneObject& title = element(scene, panel, "Title", {0, -20}, {1200, 100});
    title.addComponent<Text>().text = "Settings";
    for (int i = 0; i < 9; ++i) {
        SceneObject& b = element(scene, panel, "Button", {40 + (i % 3) * 380.0f, -150 - (i / 3) * 130.0f}, {340, 100});
        Image& img = b.addComponent<Image>();
        img.shape = ImageShape::Rounded;
        img.color = {63, 127, 208, 255};
        b.addComponent<Button>();
        SceneObject& label = element(scene, b, "Label", {70, 0}, {260, 100});
        label.addComponent<Text>().text = "Option " + std::to_string(i + 1);
    }
    for (int i = 0; i < 10; ++i) {
        SceneObject& v = element(scene, panel, "Value", {40 + (i % 5) * 225.0f, -560 - (i / 5) * 100.0f}, {200, 80});
        Text& t = v.addComponent<Text>();
        t.text = std::to_string(1000 * (i + 1));
        t.color = {255, 215, 94, 255};
    }
}

void BM_UiMenuPanelFrame(benchmark::State& state) {
    Log::setEchoToStderr(false);
    EngineConfig config;
    config.allSystems = false;
    config.systems = {"UiSystem"};
    {
        Engine engine(config);
        buildMenu(engine.activeScene());
        OffscreenTarget target(1280, 720);
        Input::reset();
        Input::move({640, 360});
        for (int i = 0; i < 3; ++i) {
            engine.frame();
            target.drawOverlays(); // fills the text cache
        }
        const auto textures = TextCache::instance().texturesCreated();
        const std::size_t before = bench::allocations();
        std::size_t frames = 0;
        for (auto _ : state) {
            Input::beginFrame();
            engine.frame();
            target.drawOverlays();
            ++frames;
        }
        state.counters["allocs_per_frame"] =
            static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
        state.counters["new_text_textures"] = static_cast<double>(TextCache::instance().texturesCreated() - textures);
    }
    TextCache::instance().clear();
}
BENCHMARK(BM_UiMenuPanelFrame)->Unit(benchmark::kMicrosecond);

} // namespace
