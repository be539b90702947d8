#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "view/audio_trace.h"

namespace {

constexpr int Rate = 8000;

// Upward zero crossings per second over frames [from, to): the pitch of a plain tone.
double CrossingsPerSecond(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    int n = 0;
    for (std::size_t k = from + 1; k < to; ++k)
        n += s[k - 1] < 0 && s[k] >= 0;
    return n * static_cast<double>(Rate) / static_cast<double>(to - from);
}

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t k = from; k < to; ++k)
        sum += double(s[k]) * s[k];
    return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(AudioTrace, PitchFollowsTheAxisInEvenSteps)
{
    struct Case {
        double value, min, max, hz;
    };
    for (const Case& c : {Case{-400, -400, 400, LowestHz}, Case{400, -400, 400, HighestHz},
                          Case{0, -400, 400, std::sqrt(LowestHz * HighestHz)}, Case{900, -400, 400, HighestHz},
                          Case{-900, -400, 400, LowestHz}, Case{5, 5, 5, LowestHz}})
        EXPECT_NEAR(TracePitchHz(c.value, c.min, c.max), c.hz, 1e-9) << c.value << " on " << c.min << ".." << c.max;
}

// A rising curve rises in pitch, section by section, and the trace lasts its three seconds,
// beginning and ending in silence.
TEST(AudioTrace, ARisingValueRisesInPitchAndEndsInSilence)
{
    std::vector<double> ramp(300);
    std::iota(ramp.begin(), ramp.end(), 0.0);
    const std::vector<float> s = AudioTraceSamples({.values = ramp, .min = 0, .max = 299}, Rate);
    ASSERT_EQ(s.size(), std::size_t(AudioTraceSeconds * Rate));
    double before = 0;
    for (int section = 0; section < 6; ++section) {
        const std::size_t from = s.size() * section / 6, to = s.size() * (section + 1) / 6;
        const double pitch = CrossingsPerSecond(s, from, to);
        EXPECT_GT(pitch, before) << "section " << section;
        before = pitch;
    }
    EXPECT_NEAR(CrossingsPerSecond(s, 0, s.size() / 20), LowestHz * 1.1, LowestHz * 0.15);
    EXPECT_NEAR(CrossingsPerSecond(s, s.size() * 19 / 20, s.size()), HighestHz * 0.95, HighestHz * 0.1);
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_EQ(s.back(), 0.0f);
    for (const float v : s)
        ASSERT_LE(std::fabs(v), 1.0f);
}

// Below zero a soft noise lies over the tone: against a trace of the same pitch above zero,
// the sound differs, but by much less than the tone itself.
TEST(AudioTrace, BelowZeroASoftNoise)
{
    const std::vector<double> below(50, -1.0), above(50, 1.0);
    const std::vector<float> noisy = AudioTraceSamples({.values = below, .min = -2, .max = 0}, Rate);
    const std::vector<float> clean = AudioTraceSamples({.values = above, .min = 0, .max = 2}, Rate);
    ASSERT_EQ(noisy.size(), clean.size());
    std::vector<float> difference(noisy.size());
    for (std::size_t k = 0; k < noisy.size(); ++k)
        difference[k] = noisy[k] - clean[k];
    const double noise = Rms(difference, 0, noisy.size()), tone = Rms(clean, 0, clean.size());
    EXPECT_GT(noise, 0.02);
    EXPECT_LT(noise, 0.5 * tone);
}

// A click at the marked sample and a short high tone at an off-scale mark, each where its
// sample is reached and nowhere else.
TEST(AudioTrace, MarksSoundWhereTheirSamplesAre)
{
    const std::vector<double> flat(101, 0.5);
    const std::vector<float> plain = AudioTraceSamples({.values = flat, .min = 0, .max = 1}, Rate);
    struct Case {
        const char* what;
        AudioTraceCurve curve;
    };
    for (const Case& c : {Case{"click", {.values = flat, .min = 0, .max = 1, .mark = 25}},
                          Case{"off-scale", {.values = flat, .min = 0, .max = 1, .offScale = {75}}}}) {
        const std::vector<float> marked = AudioTraceSamples(c.curve, Rate);
        const std::size_t at = (c.curve.mark ? *c.curve.mark : c.curve.offScale.front()) * (marked.size() - 1) / 100;
        std::vector<double> changed;
        for (std::size_t k = 0; k < marked.size(); ++k)
            if (marked[k] != plain[k])
                changed.push_back(double(k));
        ASSERT_FALSE(changed.empty()) << c.what;
        EXPECT_NEAR(changed.front(), double(at), 2) << c.what;
        EXPECT_LT(changed.back() - changed.front(), 0.1 * Rate) << c.what;
    }
}

TEST(AudioTrace, NoValuesNoSound)
{
    EXPECT_TRUE(AudioTraceSamples({}, Rate).empty());
    const std::vector<double> one{3.0};
    EXPECT_EQ(AudioTraceSamples({.values = one, .min = 0, .max = 6}, Rate).size(), std::size_t(AudioTraceSeconds * Rate));
}

}  // namespace
