/*
 * Stores keyframed curves, evaluates them and reads them from JSON. Everything rests on one
 * invariant: keys are sorted by time, and evaluate() relies on it for its binary search. The
 * constructor, linear() and addKey() each preserve that order, and keys sharing a time stay in the
 * order they were given. The JSON readers turn each authored form into points, let linear() derive
 * straight slopes, and then lay explicit tangents over them.
 */
#include "platform/audio/Curve.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/JsonFields.hpp"

namespace bq {

// The sort is stable so that two keys at one time, which make a jump, keep their authored order:
// the later one gives the value from that time on.
Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::linear(const std::vector<std::pair<float, float>>& points) {
    std::vector<CurveKey> keys;
    keys.reserve(points.size());
    for (const auto& [t, v] : points)
        keys.push_back({t, v, 0, 0});
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    // Written as i + 1 < size so an empty list does not underflow. Points (0, 1) and (2, 0) give
    // both facing tangents the slope -0.5; a zero-length segment gets slope 0 instead of a
    // division by zero.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const float dt = keys[i + 1].time - keys[i].time;
        const float slope = dt > 0 ? (keys[i + 1].value - keys[i].value) / dt : 0.0f;
        keys[i].outTangent = slope;
        keys[i + 1].inTangent = slope;
    }
    Curve c;
    c.keys_ = std::move(keys);
    return c;
}

void Curve::addKey(CurveKey key) {
    // upper_bound places the new key after those with an equal time, matching the stable sort used
    // elsewhere.
    auto at =
        std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, const CurveKey& k) { return t < k.time; });
    keys_.insert(at, key);
}

float Curve::evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    // NaN would fail each comparison in the search below, so it is answered here with the first
    // value.
    if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The two guards above leave t strictly between the first and last key times, so hi is neither
    // begin nor end, and hi - 1 is valid.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
    const CurveKey& b = *hi;
    const CurveKey& a = *(hi - 1);
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite basis; tangents are per unit time, so they scale by the segment's length.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // For keys (0, 0) and (1, 1) with tangents 1, s = 0.25 gives 0.140625 + 0.15625 - 0.046875 =
    // 0.25, a straight line.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

namespace {

std::pair<float, float> point(const nlohmann::json& p) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        throw FieldError("a curve point is [time, value], got " + p.dump());
    return {p[0].get<float>(), p[1].get<float>()};
}

Curve fromPoints(const nlohmann::json& arr) {
    std::vector<std::pair<float, float>> pts;
    for (const auto& p : arr)
        pts.push_back(point(p));
    return Curve::linear(pts);
}

} // namespace

Curve curveFromJson(const nlohmann::json& j) {
    // A null gives an empty curve, not an error; callers can tell it apart from a flat zero with
    // empty().
    if (j.is_null()) return {};
    if (j.is_array()) return fromPoints(j);
    if (!j.is_object()) throw FieldError("expected a curve ([[t, v], ...] or {\"keys\": [...]}), got " + j.dump());
    if (j.contains("linear")) {
        if (!j["linear"].is_array()) throw FieldError("curve \"linear\" must be an array of [t, v]");
        return fromPoints(j["linear"]);
    }
    // The key is tested before it is read because [] on a const json object with a missing key is
    // undefined.
    if (!j.contains("keys") || !j["keys"].is_array()) throw FieldError("a curve object needs \"keys\" or \"linear\"");
    // Start from straight slopes so a key may give only the tangents it cares about.
    std::vector<std::pair<float, float>> pts;
    for (const auto& k : j["keys"]) {
        if (!k.is_object() || !k.contains("time") || !k.contains("value") || !k["time"].is_number() ||
            !k["value"].is_number())
            throw FieldError("a curve key needs numeric \"time\" and \"value\", got " + k.dump());
        pts.emplace_back(k["time"].get<float>(), k["value"].get<float>());
    }
    Curve base = Curve::linear(pts);
    std::vector<CurveKey> keys = base.keys();
    // linear() sorted the points; match the authored keys to them by time.
    for (const auto& k : j["keys"]) {
        // Exact float comparison works here because the times in base came from the same JSON
        // numbers through the same conversion.
        const float t = k["time"].get<float>();
        for (CurveKey& key : keys)
            if (key.time == t) {
                if (k.contains("inTangent")) key.inTangent = k["inTangent"].get<float>();
                if (k.contains("outTangent")) key.outTangent = k["outTangent"].get<float>();
                break;
            }
    }
    return Curve(std::move(keys));
}

void fromJson(const nlohmann::json& j, Curve& out, LoadContext&) { out = curveFromJson(j); }

} // namespace bq
