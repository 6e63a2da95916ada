#pragma once
// Measures of a captured mix (interleaved stereo floats), for the listening tests.
#include <cmath>
#include <numbers>
#include <vector>

namespace bq::test {

inline double rms(const std::vector<float>& stereo) {
    if (stereo.empty()) return 0;
    double sum = 0;
    for (float s : stereo)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(stereo.size()));
}

/// Mean energy above `hz` of the mono mix: two second-order Butterworth high-passes in a row.
inline double energyAbove(const std::vector<float>& stereo, double hz, double rate = 44100) {
    const double w = 2 * std::numbers::pi * hz / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * std::sqrt(0.5));
    const double a0 = 1 + alpha;
    const double b0 = (1 + cw) / 2 / a0, b1 = -(1 + cw) / a0, b2 = (1 + cw) / 2 / a0;
    const double a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
    double z[2][2] = {{0, 0}, {0, 0}};
    double sum = 0;
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t i = 0; i < frames; ++i) {
        double x = 0.5 * (stereo[2 * i] + stereo[2 * i + 1]);
        for (auto& st : z) {
            const double y = b0 * x + st[0];
            st[0] = b1 * x - a1 * y + st[1];
            st[1] = b2 * x - a2 * y;
            x = y;
        }
        sum += x * x;
    }
    return frames ? sum / static_cast<double>(frames) : 0;
}

} // namespace bq::test
