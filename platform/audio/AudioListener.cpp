#include "platform/audio/AudioListener.hpp"

#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(AudioListener) {}

} // namespace bq
