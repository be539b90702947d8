#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "models/model.h"
#include "run/params.h"
#include "run/series.h"
#include "run/texts.h"

// The mains source and the run: steps the model from rest over HalfPeriods mains
// half-periods and keeps the three sample series of the last run.
class Run {
public:
    static constexpr int MinHalfPeriods = 1;
    static constexpr int MaxHalfPeriods = 20;
    static constexpr int StartHalfPeriods = 3;
    static constexpr double Freq = 50.0;   // mains frequency, Hz
    static constexpr double Urms = 220.0;  // mains voltage, V rms

    // Sets the mains constants and the start-up sweep length. The captions and texts are in
    // lang, their numbers with its decimalSeparator.
    Run(tModel& model, Lang lang, std::string decimalSeparator);

    // Another language for the texts: the captions of p written again, the run kept.
    void SetLanguage(Lang lang, std::string decimalSeparator, const Positions& p);

    // The first run: from rest, then the series read back in milliseconds.
    void StartUp(const Positions& p);

    // One run with the inputs p, continuing from the model's present state.
    void Recalc(const Positions& p);

    // What every change does: back to rest, then a run.
    void Restart(const Positions& p);

    // The sweep buttons: one half-period less or more, then a run from rest.
    void ShrinkButtonClick(const Positions& p);
    void GrowButtonClick(const Positions& p);
    // Runs from rest over n half-periods (kept within bounds), as pressing the sweep buttons would.
    void SweepTo(int halfPeriods, const Positions& p);
    bool ShrinkEnabled() const { return HalfPeriods > MinHalfPeriods; }
    bool GrowEnabled() const { return HalfPeriods < MaxHalfPeriods; }

    int halfPeriods() const { return HalfPeriods; }
    int stepCount() const { return StepCount; }
    double freq() const { return Freq; }  // mains frequency, Hz
    double urms() const { return Urms; }  // mains voltage, V rms
    double umax() const { return Umax; }  // its peak, V

    const tModel& model() const { return Model; }
    const SampleSeries& Series1() const { return series1; }  // input current, A
    const SampleSeries& Series2() const { return series2; }  // source voltage, V
    const SampleSeries& Series3() const { return series3; }  // load voltage, V
    const Captions& captions() const { return captions_; }
    // The captions as the setting names them (SettingText): the diagram's, but each slider by
    // the circuit's own symbol where it has one.
    const Captions& settingCaptions() const { return setting_; }
    const std::string& decimalSeparator() const { return separator; }
    Lang lang() const { return lang_; }

private:
    // Steps per run for a sweep length, rounded to the nearest integer.
    int StepCountFor(int halfPeriods) const;
    void WriteCaptions(const Positions& p);

    tModel& Model;
    const double Umax;
    const double dFi;
    double Fi = 0.0;
    double U = 0.0;
    int HalfPeriods = StartHalfPeriods;
    int StepCount;
    int StepNo = 0;
    SampleSeries series1;
    SampleSeries series2;
    SampleSeries series3;
    std::vector<double> mains;  // the source at each step of the last run, from mainsPhase
    double mainsPhase = std::numeric_limits<double>::quiet_NaN();
    Captions captions_;
    Captions setting_;
    Lang lang_;
    std::string separator;
};

// The model of a circuit, at rest.
std::unique_ptr<tModel> MakeModel(Circuit circuit);

// Puts the element values of p into the model, as a run does, and returns the start phase in radians.
double SetElements(tModel& model, const Positions& p);

// Model steps in one mains half-period.
int StepsPerHalfPeriod(const tModel& model);

// The readout of sample `index`: its time, taken from the series that was hit, and the
// values of the three curves there.
std::string ReadoutText(const Run& run, const SampleSeries& hit, std::size_t index);
