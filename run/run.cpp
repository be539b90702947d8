/*
 * Steps the circuit model from a start phase with a sampled mains sine over a chosen number of
 * half-periods, and writes input current, source voltage and load voltage into three series
 * indexed by step. The sweep buttons and SweepTo clamp the length, recompute the step count and
 * restart from rest. Recalc sets the elements from the positions, rewrites the captions and then
 * steps the model. It reuses the mains samples cached by the previous run when the start phase and
 * the length both match.
 */
#include "run/run.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "run/circuits.h"
#include "run/format.h"

// StepCountFor reads Model, which is declared before StepCount, so Model is already bound when
// StepCount is initialized.
Run::Run(tModel& model, Lang lang, std::string decimalSeparator)
    : Model(model),
      Umax(std::sqrt(2.0) * Urms),
      dFi(2 * std::numbers::pi * Freq * model.dt),
      StepCount(StepCountFor(StartHalfPeriods)),
      lang_(lang),
      separator(std::move(decimalSeparator))
{
    // Room for the longest run, so that no run reallocates while it appends.
    const auto most = static_cast<std::size_t>(StepCountFor(MaxHalfPeriods));
    series1.Reserve(most);
    series2.Reserve(most);
    series3.Reserve(most);
}

void Run::SetLanguage(Lang lang, std::string decimalSeparator, const Positions& p)
{
    lang_ = lang;
    separator = std::move(decimalSeparator);
    WriteCaptions(p);
}

int Run::StepCountFor(int halfPeriods) const
{
    // Example: with dt = 1e-4 s, 3 half-periods give 3 / (2·50·1e-4) = 300 steps.
    return static_cast<int>(std::lround(halfPeriods / (2.0 * Freq * Model.dt)));
}

void Run::StartUp(const Positions& p)
{
    Restart(p);
    // The series keep step numbers as x, so dt·1000 reads them back in milliseconds: 0.1 ms per
    // step when dt is 1e-4 s.
    const double multiplier = Model.dt * 1000;
    series1.XMultiplier = multiplier;
    series2.XMultiplier = multiplier;
    series3.XMultiplier = multiplier;
}

void Run::Restart(const Positions& p)
{
    // Without the reset, Recalc would continue from whatever state the previous run left in the
    // model.
    Model.Reset();
    Recalc(p);
}

void Run::ShrinkButtonClick(const Positions& p)
{
    SweepTo(HalfPeriods - 1, p);
}

void Run::GrowButtonClick(const Positions& p)
{
    SweepTo(HalfPeriods + 1, p);
}

void Run::SweepTo(int halfPeriods, const Positions& p)
{
    // Each press runs from rest, so only the last length counts: one run does.
    HalfPeriods = std::clamp(halfPeriods, MinHalfPeriods, MaxHalfPeriods);
    StepCount = StepCountFor(HalfPeriods);
    Restart(p);
}

void Run::Recalc(const Positions& p)
{
    // Each series is resized to exactly StepCount samples, and the loop writes them by index.
    const std::span<double> iin = series1.Fill(StepCount), uin = series2.Fill(StepCount),
                            uout = series3.Fill(StepCount);

    // The start phase is 0 unless a phase slider of this circuit sets it.
    Fi = SetElements(Model, p);

    WriteCaptions(p);

    // The mains do not change with the elements: a run from the same phase over the same
    // length reads them back instead of taking a sine at every step.
    const bool sameMains = mainsPhase == Fi && static_cast<int>(mains.size()) == StepCount;
    if (!sameMains) {
        mains.clear();
        mainsPhase = Fi;
    }
    StepNo = 0;
    // The do-while makes exactly StepCount steps, because StepNo first leaves remainder zero when
    // it reaches StepCount, for example 300 of 300.
    do {
        if (sameMains) {
            U = mains[StepNo];
        } else {
            U = std::sin(Fi) * Umax;
            mains.push_back(U);
        }
        Model.Step(U);
        // Sample StepNo of each series: the series keep x as the step number.
        iin[StepNo] = Model.Iin;
        uin[StepNo] = Model.Uin;
        uout[StepNo] = Model.Uout;
        Fi += dFi;  // never wrapped: the phase grows over the whole run
        ++StepNo;
    } while (StepNo % StepCount != 0);
}

void Run::WriteCaptions(const Positions& p)
{
    // C1 is shown in microfarads with no decimals, so 0.0001 F reads as 100.
    captions_.Label2 = Text(lang_, Msg::CaptionC1, {FormatFixed(Model.GetC(1) * 1000000, 0, separator)});
    setting_.Label2 = captions_.Label2;
    for (const SliderParam& s : Sliders) {
        // The member pointer chooses which caption string this slider owns in both caption sets.
        std::string& text = captions_.*s.caption;
        std::string& named = setting_.*s.caption;
        // Both strings are cleared first, so sliders that the circuit lacks leave empty captions.
        text.clear();
        named.clear();
        if (!s.In(p.circuit))
            continue;
        const std::string value = FormatFixed(s.value(p.*s.position) * s.captionScale, s.decimals, separator) +
                                  std::string(s.suffix ? Text(lang_, *s.suffix) : "");
        text = std::string(Text(lang_, s.prefix)) + value;
        // The value text is shared; only the prefix differs, a circuit-specific symbol in the
        // setting captions.
        named = SettingPrefix(lang_, s, p.circuit) + value;
    }
}

std::unique_ptr<tModel> MakeModel(Circuit circuit)
{
    return CircuitOf(circuit).make();
}

double SetElements(tModel& model, const Positions& p)
{
    double phase = 0;
    // The CF position is an index into the CValues table.
    model.SetC(1, CValues[p.CF]);
    for (const SliderParam& s : Sliders) {
        if (!s.In(p.circuit))
            continue;
        const double value = s.value(p.*s.position);
        switch (s.target) {
        case Target::R: model.SetR(s.index, value); break;
        case Target::L: model.SetL(s.index, value); break;
        // Should several phase sliders apply, the last one in Sliders gives the phase.
        case Target::Phase: phase = value; break;
        }
    }
    return phase;
}

int StepsPerHalfPeriod(const tModel& model)
{
    // This equals the member StepCountFor(1); for example, dt = 1e-4 s gives 100 steps.
    return static_cast<int>(std::lround(1 / (2.0 * Run::Freq * model.dt)));
}

std::string ReadoutText(const Run& run, const SampleSeries& hit, std::size_t index)
{
    // index must be below the count of all three series, because YValue does not check it.
    const std::string& sep = run.decimalSeparator();
    return Text(run.lang(), Msg::Readout,
                {FormatFixed(hit.XValue(index), 1, sep), FormatFixed(run.Series1().YValue(index), 1, sep),
                 FormatFixed(run.Series2().YValue(index), 1, sep), FormatFixed(run.Series3().YValue(index), 1, sep)});
}
