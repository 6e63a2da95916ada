#pragma once
#include <string>
#include <vector>

namespace bq {

/// The keys as the game reads them, one snapshot per frame, by the names SDL gives them
/// (`SDL_GetKeyName`: "Left", "Space", "Return", "Left Shift"). The input system feeds it; components
/// only read it. Names are what scripts and recordings hold, so a key means the same in both.
class Keyboard {
public:
    [[nodiscard]] static bool getKeyDown(const std::string& key); // went down this frame
    [[nodiscard]] static bool getKey(const std::string& key);     // held
    [[nodiscard]] static bool getKeyUp(const std::string& key);   // came up this frame

    // Feeding side.
    static void beginFrame();
    static void press(const std::string& key);
    static void release(const std::string& key);
    static void reset();

private:
    struct State {
        std::vector<std::string> held, down, up;
    };
    static State& state();
};

} // namespace bq
