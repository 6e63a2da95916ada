#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/audio/Curve.hpp"

namespace bq {
struct LoadContext;
}

namespace bq::BallTrajectory {

/// The look of the preview's dots: a data asset (`assets/ball/*.json`, keys named as the fields),
/// loaded once and shared by every preview that names it.
class TrajectorySettings {
public:
    Curve sizeOverDistance; // size factor over the relative distance along the path (0 start, 1 end)
    float maxSize = 0;
    float minSize = 0;
    Curve alphaOverDistance; // opacity factor over the relative distance
    float minAlpha = 0;
    float maxnAlpha = 0;
    float distanceBetween = 0; // world units between dots
    float speed = 0;           // world units per second the dots creep outward

    /// The settings of a file under assets (`"ball/TrajectorySettings.json"`), shared for the run.
    /// Throws `std::runtime_error` naming the file and the place.
    [[nodiscard]] static std::shared_ptr<TrajectorySettings> load(const std::string& path);
    /// Throws `std::runtime_error` naming `where` and the key.
    [[nodiscard]] static std::shared_ptr<TrajectorySettings> fromJson(const nlohmann::json& j,
                                                                      const std::string& where);
};

/// An authored settings field: a path under assets, an inline object, or null for none.
void fromJson(const nlohmann::json& j, std::shared_ptr<TrajectorySettings>& out, LoadContext& ctx);

} // namespace bq::BallTrajectory
