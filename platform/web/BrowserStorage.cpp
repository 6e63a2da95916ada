#include "platform/web/BrowserStorage.hpp"

#include <emscripten.h>

namespace bq {

void BrowserStorage::afterFrame() {
    // Looked at a few times a second: a save is a frame's work, the copy needs no haste.
    if (--countdown_ > 0) return;
    countdown_ = 15;
    std::error_code ec;
    bool changed = false;
    for (auto it = std::filesystem::recursive_directory_iterator(dir_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const auto when = it->last_write_time(ec);
        auto& last = seen_[it->path()];
        if (last != when) {
            last = when;
            changed = true;
        }
    }
    if (changed) EM_ASM({ Module.bonquilSync(); });
}

} // namespace bq
