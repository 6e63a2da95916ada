#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class AudioSourceController;

/// Hands out the controllers that sound cues play through. Made per scene on first use.
class AudioPoolManager : public Component {
public:
    /// The registered manager; found in the loaded scenes, or made on a new "SingletonController".
    static AudioPoolManager& Instance();
    /// A new "AudioController" scene object with its controller, in the current scene.
    AudioSourceController& GetController();
    /// Lists a released controller (once) and destroys its object at the end of the frame.
    void PutController(AudioSourceController& controller);

    void awake() override;
    /// Controllers handed out in this run: a frame that played a sound may allocate, and this tells which did.
    [[nodiscard]] static std::size_t handedOut() { return handedOut_; }
    /// Released controllers listed and not yet gone.
    [[nodiscard]] std::size_t pooled() const {
        return static_cast<std::size_t>(std::count_if(pool.begin(), pool.end(), [](const auto& c) { return !!c; }));
    }

private:
    static inline Handle<AudioPoolManager> instance;
    static inline std::size_t handedOut_ = 0;
    std::vector<Handle<AudioSourceController>> pool;
};

} // namespace bq
