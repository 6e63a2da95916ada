#include "game/ui/Transition.hpp"

#include "platform/core/Engine.hpp"

namespace bq {

int Transition::LevelIndex() { return Engine::current().activeScene().buildIndex(); }

} // namespace bq
