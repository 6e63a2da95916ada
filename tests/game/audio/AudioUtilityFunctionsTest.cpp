/*
 * Runs the static audio conversions over small input tables, most of whose rows sit at or beyond a
 * limit, where plain formulas would give other results.
 */
#include <gtest/gtest.h>

#include "game/audio/AudioUtilityFunctions.hpp"

namespace bq {

using A = AudioUtilityFunctions;

TEST(AudioUtilityFunctions, Conversions) {
    const struct {
        float dB, linear;
    } levels[] = {{-100, 0}, {-80, 0}, {-79.9f, 0.000101f}, {-20, 0.1f}, {-6, 0.501187f}, {0, 1}, {6, 1}};
    for (const auto& c : levels)
        EXPECT_NEAR(A::dBToLinear(c.dB), c.linear, 1e-6f) << c.dB;

    // Zero and negative input have no logarithm and give the floor of -80; 1e-6 would be -120 dB
    // and is raised to it, while 2 (about +6 dB) is cut to 0.
    const struct { float linear, dB; } back[] = {{0, -80}, {-1, -80}, {1e-6f, -80}, {0.1f, -20}, {1, 0}, {2, 0}};
    for (const auto& c : back)
        EXPECT_NEAR(A::LinearTodB(c.linear), c.dB, 1e-4f) << c.linear;

    const struct { float semitones, pitch; } pitches[] = {{0, 1}, {12, 2}, {-12, 0.5f}, {24, 4}, {30, 4}, {-200, 0}};
    for (const auto& c : pitches)
        EXPECT_NEAR(A::SemitoneToPitch(c.semitones), c.pitch, 1e-4f) << c.semitones;
    EXPECT_NEAR(A::PitchToSemitone(2), 12, 1e-3f);
    EXPECT_NEAR(A::PitchToSemitone(A::SemitoneToPitch(7)), 7, 1e-3f);
    EXPECT_EQ(A::pitchSemConst, 1.0594631f);
}

} // namespace bq
