/*
 * Hides the pause panel and restores movement and sound before the level's demonstration begins;
 * if begin returns false, toggle_Pause runs. ShowMe repeats the offer's test, so a call without an
 * offer changes nothing.
 */
#include "game/ball/Ball.hpp"
#include "game/ui/Demonstration.hpp"
#include "game/ui/PauseMenu.hpp"
#include "game/ui/Transition.hpp"
#include "platform/core/Log.hpp"

namespace bq {

bool PauseMenu::showMeOffered() const {
    return bursts_ >= kBurstsBeforeShowMe && Demonstration::available(levelNumber());
}

void PauseMenu::ShowMe() {
    if (!showMeOffered()) return;
    play(button1);
    show(pauseUI, "pauseUI", false);
    Ball::canMove = true;
    UnpauseLowpass();
    setParam(gameplaySFX, "gameplaySFX", "GameplaySFXVolume", kFullLevel);
    if (!Demonstration::begin(levelNumber(), Transition::LevelIndex())) toggle_Pause();
}

} // namespace bq
