#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "run/compare.h"
#include "run/series.h"
#include "view/chart_geometry.h"
#include "view/chart_marks.h"

// An audio trace of a curve, for a student who cannot see it: the pitch follows the value as
// a cursor runs along the samples, in about three seconds.
struct AudioTraceCurve {
    std::span<const double> values;       // the samples the trace runs over, in order
    double min = 0.0, max = 1.0;          // the axis's range: min sounds LowestHz, max HighestHz
    std::optional<std::size_t> mark{};    // a sample marked by a click (cursor B)
    std::vector<std::size_t> offScale{};  // samples marked by a short high tone (off-scale marks)
};

// The waveform chart's trace of series 0 to 2 (the input current against `axis`, the left one;
// the voltages against the right one), from cursor A to the end, B and the series' off-scale
// marks marked. Its values stay the series'.
AudioTraceCurve ChartAudioTrace(const SampleSeries& series, int seriesIndex, const AxisMap& axis, const Cursors& cursors,
                                const std::vector<OffScaleMark>& marks);

// A dependence's trace: its points' values from the cursor's to the last, over their own range.
AudioTraceCurve PointsAudioTrace(std::span<const double> values, std::size_t cursor);

inline constexpr double AudioTraceSeconds = 3.0;
inline constexpr double LowestHz = 200.0;
inline constexpr double HighestHz = 1000.0;

// The pitch of a value: even steps of the value are even musical steps from LowestHz at the
// axis's min to HighestHz at its max, held there beyond them.
double TracePitchHz(double value, double min, double max);

// The trace as sound, mono in [-1, 1] at `rate` samples per second: a tone whose pitch
// follows the curve, a soft noise over it wherever the value is below zero, a click at the
// mark and a short high tone at each off-scale mark; faded in and out, so that it starts and
// ends in silence. No samples for no values.
std::vector<float> AudioTraceSamples(const AudioTraceCurve& curve, int rate);
