#pragma once
#include <vector>

#include <nlohmann/json.hpp>

namespace bq {

struct LoadContext;

/// One key of a curve: a value at a time, with the slopes on either side (value per unit time).
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

/// A value over time (or over a normalised distance): cubic Hermite segments between keys,
/// held flat before the first key and after the last. A segment whose two tangents are the
/// slope between its keys is a straight line, so linear curves need no special case.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);
    /// Straight segments through the points (time, value), sorted by time.
    [[nodiscard]] static Curve linear(const std::vector<std::pair<float, float>>& points);
    [[nodiscard]] static Curve constant(float value) { return linear({{0.0f, value}}); }

    /// The value at `t`; 0 for a curve with no keys (callers that need another default test `empty`).
    [[nodiscard]] float evaluate(float t) const;
    [[nodiscard]] bool empty() const { return keys_.empty(); }
    [[nodiscard]] const std::vector<CurveKey>& keys() const { return keys_; }
    void addKey(CurveKey key);

private:
    std::vector<CurveKey> keys_;
};

/// Authored curves: `[[t, v], ...]` (straight segments), or
/// `{"keys": [{"time": t, "value": v, "inTangent": a, "outTangent": b}, ...]}` (tangents default to
/// the straight slope), or `{"linear": [[t, v], ...]}`.
void fromJson(const nlohmann::json& j, Curve& out, LoadContext& ctx);
/// The same without a loader (asset files of the audio layer).
[[nodiscard]] Curve curveFromJson(const nlohmann::json& j);

} // namespace bq
