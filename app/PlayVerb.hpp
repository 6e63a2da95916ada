#pragma once

namespace bq {

struct Launch;

/// The game as a player has it: the start scene, or the scene or level the command line opens,
/// windowed or headless.
class PlayVerb {
public:
    /// The run's exit status.
    static int run(const Launch& launch);
};

} // namespace bq
