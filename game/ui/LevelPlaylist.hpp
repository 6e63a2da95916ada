#pragma once
#include <vector>

#include "platform/core/Component.hpp"

namespace bq {

/// A list of build indices to play in order: `SetLevel` jumps into it, `changeL` (or setting
/// `changeLevel`) moves to the next. The list and the position outlive scene loads.
class LevelPlaylist : public Component {
public:
    std::vector<int> LevelIndex; // build indices
    bool disable = false;

    static inline std::vector<int> LevelNames;
    static inline int currentLevel = 0;
    static inline bool changeLevel = false;

    void SetLevel(int i);
    static void changeL();

    void start() override;
    void update() override;

private:
    static void load(int position);
};

} // namespace bq
