/*
 * Turns a curve into about three seconds of mono sound. ChartAudioTrace and PointsAudioTrace cut
 * the samples from a cursor to the end and choose the range the pitch is scaled over.
 * AudioTraceSamples then sweeps evenly over those samples, sounding a tone at TracePitchHz of the
 * interpolated value, and afterwards mixes in the click and the off-scale tones. Mark indices
 * count from the start of the cut span, not of the whole series.
 */
#include "view/audio_trace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double ToneLevel = 0.5;
constexpr double NoiseLevel = 0.12;  // soft beside the tone: it colours it, never hides it
constexpr double ClickLevel = 0.9;
constexpr double ClickSeconds = 0.004;
constexpr double MarkHz = 1600.0;  // above every value's pitch
constexpr double MarkLevel = 0.3;
constexpr double MarkSeconds = 0.06;
constexpr double FadeSeconds = 0.01;

// Noise from a fixed seed, so that a trace sounds, and tests, the same every time.
class Noise {
public:
    double Next()
    {
        // Each call steps a 64-bit linear congruential state; its top 53 bits over 2^53 give a
        // value in [0, 1), stretched to [-1, 1).
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
    }

private:
    std::uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

}  // namespace

AudioTraceCurve ChartAudioTrace(const SampleSeries& series, int seriesIndex, const AxisMap& axis, const Cursors& cursors,
                                const std::vector<OffScaleMark>& marks)
{
    const std::size_t a = cursors.a;
    if (a >= series.Count())
        return {};
    // The values run from A to the series' end and are pitched over the axis's range rather than
    // their own, so a given level sounds the same wherever A stands.
    AudioTraceCurve curve{.values = std::span(series.StoredY()).subspan(a), .min = axis.min, .max = axis.max};
    // A B before A lies outside the trace and gets no click; B at A becomes index 0.
    if (cursors.b && *cursors.b >= a)
        curve.mark = *cursors.b - a;
    // Only this series' off-scale marks from A on are kept, shifted to span indices.
    for (const OffScaleMark& mark : marks)
        if (mark.series == seriesIndex && mark.index >= a)
            curve.offScale.push_back(mark.index - a);
    return curve;
}

AudioTraceCurve PointsAudioTrace(std::span<const double> values, std::size_t cursor)
{
    if (cursor >= values.size())
        return {};
    // The range covers all the values, not only those from the cursor on, so moving the cursor
    // does not change the pitch of a value.
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    return {.values = values.subspan(cursor), .min = *least, .max = *most};
}

double TracePitchHz(double value, double min, double max)
{
    // A value halfway through the range gives share 0.5, so 200 * 5^0.5 ≈ 447 Hz. A flat or
    // inverted range sounds LowestHz throughout.
    const double share = max > min ? std::clamp((value - min) / (max - min), 0.0, 1.0) : 0.0;
    return LowestHz * std::pow(HighestHz / LowestHz, share);
}

std::vector<float> AudioTraceSamples(const AudioTraceCurve& curve, int rate)
{
    const std::size_t count = curve.values.size();
    if (count == 0 || rate <= 0)
        return {};
    // The length does not depend on the count: at 44100 samples a second this is 132300 frames.
    const auto frames = static_cast<std::size_t>(std::lround(AudioTraceSeconds * rate));
    std::vector<float> out(frames);
    // The sample the cursor stands at, frame by frame, and the frame a sample is reached at.
    const double perFrame = count > 1 ? static_cast<double>(count - 1) / static_cast<double>(frames - 1) : 0.0;
    const auto frameOf = [&](std::size_t sample) {
        return count > 1 ? static_cast<double>(sample) / perFrame : 0.0;
    };
    const double fade = FadeSeconds * rate;
    Noise noise;
    double phase = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        // The first frame reads sample 0 and the last reads sample count - 1. With 11 samples and
        // 132300 frames, perFrame is 10 / 132299.
        const double at = static_cast<double>(f) * perFrame;
        // The min keeps rounding from reaching past the last sample. The last sample has no
        // neighbour, so its value is held.
        const auto i = std::min(static_cast<std::size_t>(at), count - 1);
        const double value = i + 1 < count ? curve.values[i] + (at - i) * (curve.values[i + 1] - curve.values[i])
                                           : curve.values[i];
        // The phase carries on from frame to frame, so that a changing pitch glides, not clicks.
        phase += 2 * std::numbers::pi * TracePitchHz(value, curve.min, curve.max) / rate;
        double s = ToneLevel * std::sin(phase);
        // A fresh Noise per call makes the noise the same on every call.
        if (value < 0)
            s += NoiseLevel * noise.Next();
        // Gain rises linearly over `fade` frames from each end (441 at 44100), so the first and
        // last frames are silent.
        const double edge = std::min(static_cast<double>(f), static_cast<double>(frames - 1 - f));
        out[f] = static_cast<float>(s * std::min(1.0, edge / fade));
    }
    // Mixes in a sound, given seconds since its start, from its rounded start frame. The sum is
    // clamped to [-1, 1] and cut off at the buffer's end. Because it is added after the fade,
    // marks are not faded.
    const auto add = [&](double startFrame, double seconds, auto sound) {
        const auto first = static_cast<std::size_t>(std::max(0.0, std::round(startFrame)));
        const auto length = static_cast<std::size_t>(std::lround(seconds * rate));
        for (std::size_t k = 0; k < length && first + k < frames; ++k)
            out[first + k] = static_cast<float>(std::clamp(out[first + k] + sound(static_cast<double>(k) / rate), -1.0, 1.0));
    };
    if (curve.mark && *curve.mark < count)
        add(frameOf(*curve.mark), ClickSeconds, [](double t) {
            // A 4000 Hz square wave under an exponential decay with a 1 ms time constant, down to
            // e^-4 by the end of the 4 ms click.
            return ClickLevel * std::exp(-t / (ClickSeconds / 4)) * (std::fmod(t * 4000, 1.0) < 0.5 ? 1 : -1);
        });
    for (const std::size_t mark : curve.offScale)
        if (mark < count)
            add(frameOf(mark), MarkSeconds, [](double t) {
                // A 1600 Hz sine under a half-sine window over the 60 ms, so the tone starts and
                // ends at zero.
                return MarkLevel * std::sin(2 * std::numbers::pi * MarkHz * t) * std::sin(std::numbers::pi * t / MarkSeconds);
            });
    return out;
}
