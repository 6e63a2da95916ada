/*
 * Opens the scene, plays unpaced frames until the loop ends, then reports; an opening that ends
 * the run returns its status at once.
 */
#include "app/PlayVerb.hpp"

#include "app/Launch.hpp"
#include "app/PlayLoop.hpp"

namespace bq {

int PlayVerb::run(const Launch& launch) {
    Engine engine(launch.config);
    if (const auto status = launch.open(engine)) return *status;
    PlayLoop loop(engine, launch);
    loop.play();
    return loop.finish();
}

} // namespace bq
