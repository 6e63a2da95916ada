#pragma once
#include <fstream>
#include <string>

#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/TestEngine.hpp"

namespace bq::test {

/// A canvas whose units are screen pixels on the default 1280x720 test screen.
inline Canvas& makeCanvas(TestEngine& t, const std::string& name = "Canvas") {
    SceneObject& o = t.make(name);
    Canvas& c = o.addComponent<Canvas>();
    c.referenceResolution = {1280, 720};
    return c;
}

/// An element anchored at its parent's bottom-left corner: `x`, `y` (canvas units, y up) place its
/// bottom-left corner.
inline SceneObject& makeElement(TestEngine& t, SceneObject& parent, const std::string& name, float x, float y, float w,
                                float h) {
    SceneObject& o = t.make(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.sizeDelta = {w, h};
    rt.anchoredPosition = {x, y};
    return o;
}

/// Screen pixel (y down) of a canvas point (y up) on the 1280x720 test screen at scale 1.
inline Vec2 screenAt(float x, float y) { return {x, 720.0f - y}; }

inline void pointerFrame(TestEngine& t, void (*feed)(Vec2), Vec2 p) {
    Input::beginFrame();
    feed(p);
    t.frames(1);
}
inline void press(TestEngine& t, Vec2 p) { pointerFrame(t, &Input::press, p); }
inline void moveTo(TestEngine& t, Vec2 p) { pointerFrame(t, &Input::move, p); }
inline void release(TestEngine& t, Vec2 p) { pointerFrame(t, &Input::release, p); }
inline void click(TestEngine& t, Vec2 p) {
    press(t, p);
    release(t, p);
}

inline std::filesystem::path writeFile(const std::filesystem::path& dir, const std::string& name,
                                       const std::string& text) {
    const auto file = dir / name;
    std::ofstream(file) << text;
    return file;
}

} // namespace bq::test
