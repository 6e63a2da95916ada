#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/EngineSystem.hpp"

namespace bq {

class VideoEncoder;

/// `--video FILE`: every other frame a headless run draws (30 pictures a second of the virtual
/// clock) from `--video-from` on goes into a WebM or Ogg clip of the screen's size. The clip is
/// complete when the run ends.
class VideoRecorder : public EngineSystem {
public:
    static constexpr int kFramesPerSecond = 30;

    explicit VideoRecorder(Engine& engine);
    ~VideoRecorder() override;
    [[nodiscard]] const char* systemName() const override { return "VideoRecorder"; }

    void afterLateUpdate() override;
    void draw() override;
    void report(nlohmann::json& r) const override;
    void shutdown() override;

private:
    [[nodiscard]] bool recorded(std::int64_t frame) const;

    Engine& engine_;
    std::int64_t from_ = 1;
    std::unique_ptr<VideoEncoder> encoder_;
    long written_ = 0;
    bool finished_ = false;
};

} // namespace bq
