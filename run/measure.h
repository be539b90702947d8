#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/model.h"
#include "run/params.h"

// The figures a lab asks for: the periodic steady state of the present setting over one
// mains period, the switch-on peak and the settling time, and the textbook rules of thumb
// beside them. Computed with the same models and steps as the run.

inline constexpr double NotApplicable = std::numeric_limits<double>::quiet_NaN();
inline constexpr double MaxSettlingMs = 2000;

// Steady-state figures over one mains period, and the start-up figures, each in the unit
// its key names.
struct Figures {
    double uoutAvg = 0;       // Ud, V
    double uoutRms = 0;
    double uoutMin = 0;
    double uoutMax = 0;
    double uoutRipplePp = 0;
    double rippleFactor = 0;  // RMS of the load voltage's alternating part over Ud
    double iloadAvg = 0;      // Ud / Rн, A
    double ilineRms = 0;
    double ilinePeak = 0;
    double crestFactor = 0;
    double conductionDeg = 0;  // per half-period
    double thdPercent = 0;     // harmonics 2 to 40 of the line current over its fundamental
    double displacementFactor = 0;
    double powerFactor = 0;
    double pinW = 0;
    double ploadW = 0;
    double efficiencyPercent = 0;
    double inrushPeakA = 0;
    double settlingMs = 0;  // infinity where the run has not settled by MaxSettlingMs
};

// Whether a figure came in under its cap: only a settling beyond the run is infinite.
inline bool WithinCap(double figure) { return figure != std::numeric_limits<double>::infinity(); }

// The rules of thumb of a course on rectifiers (RuleRows gives each formula); NotApplicable
// where a rule belongs to the other filter.
struct Estimates {
    double uoutAvg = NotApplicable;
    double uoutRipplePp = NotApplicable;
    double rippleFactor = NotApplicable;
    double l1CriticalMH = NotApplicable;  // above it the choke current is continuous
};

struct Measurement {
    Circuit circuit = Circuit::Capacitor;
    Figures exact;
    Estimates approx;
    double l1MH = 0;               // the choke as set, choke only
    double c1UF = 0;               // the capacitor as set
    double r1Ohm = 0;              // the series resistance as set
    double rloadOhm = 0;           // the load as set
    bool chokeContinuous = false;  // the steady-state choke current never drops to zero
    std::vector<double> steadyState;  // at the start of a half-period at the chosen phase
};

// One row of the figures: its key and unit on the command line, where it is kept, and its
// name, unit and decimals in the panel.
struct FigureRow {
    const char* key;
    const char* unit;  // as the key names it; empty for a ratio
    double Figures::*exact;
    Msg name;
    std::optional<Msg> shownUnit;  // none for a ratio
    int decimals;
    // What the panel writes for a figure of 0 where a bare "0" would read as a fault.
    std::optional<Msg> zeroText = std::nullopt;
    // Where the figure can run into a cap: the key of the CSVs' column right after its own, 1
    // where it came in under the cap and 0 where the figure's column holds the cap itself.
    const char* withinCapKey = nullptr;
};

inline constexpr FigureRow FigureRows[] = {
    {"uout_avg_V", "V", &Figures::uoutAvg, Msg::FigureUoutAvg, Msg::UnitV, 1},
    {"uout_rms_V", "V", &Figures::uoutRms, Msg::FigureUoutRms, Msg::UnitV, 1},
    {"uout_min_V", "V", &Figures::uoutMin, Msg::FigureUoutMin, Msg::UnitV, 1},
    {"uout_max_V", "V", &Figures::uoutMax, Msg::FigureUoutMax, Msg::UnitV, 1},
    {"uout_ripple_pp_V", "V", &Figures::uoutRipplePp, Msg::FigureRipplePp, Msg::UnitV, 2},
    {"ripple_factor", "", &Figures::rippleFactor, Msg::FigureRippleFactor, std::nullopt, 4},
    {"iload_avg_A", "A", &Figures::iloadAvg, Msg::FigureIloadAvg, Msg::UnitA, 3},
    {"iline_rms_A", "A", &Figures::ilineRms, Msg::FigureIlineRms, Msg::UnitA, 2},
    {"iline_peak_A", "A", &Figures::ilinePeak, Msg::FigureIlinePeak, Msg::UnitA, 2},
    {"crest_factor", "", &Figures::crestFactor, Msg::FigureCrestFactor, std::nullopt, 2},
    {"conduction_deg", "deg", &Figures::conductionDeg, Msg::FigureConduction, Msg::UnitDegrees, 0},
    {"thd_percent", "%", &Figures::thdPercent, Msg::FigureThd, Msg::UnitPercent, 1},
    {"displacement_factor", "", &Figures::displacementFactor, Msg::FigureDisplacement, std::nullopt, 3},
    {"power_factor", "", &Figures::powerFactor, Msg::FigurePowerFactor, std::nullopt, 3},
    {"pin_W", "W", &Figures::pinW, Msg::FigurePin, Msg::UnitW, 1},
    {"pload_W", "W", &Figures::ploadW, Msg::FigurePload, Msg::UnitW, 1},
    {"efficiency_percent", "%", &Figures::efficiencyPercent, Msg::FigureEfficiency, Msg::UnitPercent, 1},
    {"inrush_peak_A", "A", &Figures::inrushPeakA, Msg::FigureInrush, Msg::UnitA, 1},
    {"settling_ms", "ms", &Figures::settlingMs, Msg::FigureSettling, Msg::UnitMs, 0, Msg::SettlingFirstHalfPeriod,
     "settled_within_cap"},
};

// What a rule of thumb takes for granted. Each is judged in the present steady state
// (AssumptionHolds): the ripple and Ud as measured, the choke current as simulated (never
// from Lкр), L1, C1, R1 and Rн as set.
enum class Assumption {
    None,             // an empty place in a rule's list
    SmallRipple,      // the ripple small against Ud
    SmallR1,          // R1 small against Rн: C1 charges to the mains' peak
    ChokeContinuous,  // the choke current never stops
    LcSuppresses,     // 12ω²L1C1 well above 1: the LC filter suppresses the 100 Hz ripple
};

// The capacitor filter's rules let C1 discharge at the constant current Id for a whole
// half-period; the exponential discharge falls short of that line by about half the ripple's
// share of Ud, so up to a fifth of Ud that alone puts the ripple's rule at most a tenth off (and
// Ud's rule, which takes half the ripple off, a few per cent).
inline constexpr double SmallRippleShare = 0.2;  // the ripple peak-to-peak at most this share of Ud
// Both also take C1 charged to the mains' peak, yet R1 lets the bridge conduct over ±θ about
// the crest with Ud = Um·cos θ and R1/Rн = 2(tan θ − θ)/π: at 2 % θ is 25° and Ud's rule lies
// 11 % above the figure. The ripple's rule, whose discharge loses those 2θ and whose Id is Ud's
// rule's, stays above the figure, by up to a half there (about a fifth as R1 goes to 0).
inline constexpr double SmallR1Share = 0.02;  // R1 at most this share of Rн
// √2/(12ω²L1C1) takes the LC divider's 1/((2ω)²L1C1 − 1) as 1/((2ω)²L1C1): from 30 on, the 1
// left out is at most a tenth (the LC corner at or below 32 Hz); at 3 it resonates at 100 Hz.
inline constexpr double LcSuppressionLeast = 30;  // 12ω²L1C1 at least this
// Both choke-filter rules take the bridge's whole rectified sine, which it gives only while the
// choke current never stops; Ud's rule needs no more, as the LC corner leaves the average be.

// An assumption: what the panel names beside a rule's difference where it fails, and what the
// rule's tooltip says of it, with its threshold as {1}.
struct AssumptionRow {
    Assumption which;
    Msg fails;
    Msg condition;
    double threshold;  // as the condition states it; NotApplicable for none
    std::optional<Msg> thresholdUnit = std::nullopt;
};

inline constexpr AssumptionRow AssumptionRows[] = {
    {.which = Assumption::SmallRipple, .fails = Msg::FailsSmallRipple, .condition = Msg::AssumesSmallRipple,
     .threshold = 100 * SmallRippleShare, .thresholdUnit = Msg::UnitPercent},
    {.which = Assumption::SmallR1, .fails = Msg::FailsSmallR1, .condition = Msg::AssumesSmallR1,
     .threshold = 100 * SmallR1Share, .thresholdUnit = Msg::UnitPercent},
    {.which = Assumption::ChokeContinuous, .fails = Msg::FailsChokeContinuous, .condition = Msg::AssumesChokeContinuous,
     .threshold = NotApplicable},
    {.which = Assumption::LcSuppresses, .fails = Msg::FailsLcSuppresses, .condition = Msg::AssumesLcSuppresses,
     .threshold = LcSuppressionLeast},
};

// A rule of thumb of one filter: its key on the command line ("approx_" and the key of the
// figure it estimates, if any), its formula in the panel, and what it assumes.
struct RuleRow {
    Circuit circuit;
    const char* key;
    const char* unit;
    double Estimates::*value;
    Msg formula;
    std::array<Assumption, 2> assumes = {};
};

inline constexpr RuleRow RuleRows[] = {
    {.circuit = Circuit::Capacitor, .key = "approx_uout_avg_V", .unit = "V", .value = &Estimates::uoutAvg,
     .formula = Msg::RuleUoutAvgCapacitor, .assumes = {Assumption::SmallRipple, Assumption::SmallR1}},
    {.circuit = Circuit::Capacitor, .key = "approx_uout_ripple_pp_V", .unit = "V", .value = &Estimates::uoutRipplePp,
     .formula = Msg::RuleRippleCapacitor, .assumes = {Assumption::SmallRipple, Assumption::SmallR1}},
    {.circuit = Circuit::Choke, .key = "approx_uout_avg_V", .unit = "V", .value = &Estimates::uoutAvg,
     .formula = Msg::RuleUoutAvgChoke, .assumes = {Assumption::ChokeContinuous}},
    {.circuit = Circuit::Choke, .key = "approx_ripple_factor", .unit = "", .value = &Estimates::rippleFactor,
     .formula = Msg::RuleRippleFactorChoke, .assumes = {Assumption::ChokeContinuous, Assumption::LcSuppresses}},
    {.circuit = Circuit::Choke, .key = "approx_l1_critical_mH", .unit = "mH", .value = &Estimates::l1CriticalMH,
     .formula = Msg::RuleL1Critical},
};

// The rules' estimates at the element values of a circuit's model.
Estimates EstimatesAt(Circuit circuit, const tModel& m);

// The figure a rule estimates; none for the critical inductance, which is a threshold.
const FigureRow* FigureOf(const RuleRow& rule);

// The command line's key of whether a rule that estimates a figure applies: "applies_" and the
// figure's key.
std::string AppliesKey(const RuleRow& rule);

// The command line's key of whether the choke current is continuous, choke filter only.
inline constexpr const char* ChokeContinuousKey = "choke_current_continuous";

// The LC filter's 12ω²L1C1 at the elements of m (choke filter).
double LcFactor(const Measurement& m);

// Whether an assumption holds in m: the ripple against Ud as measured, the choke current's
// continuity as simulated in the steady state, L1, C1, R1 and Rн as set.
bool AssumptionHolds(Assumption a, const Measurement& m);

// The assumptions of `rule` that fail in m, in the rule's order; none where it applies.
std::vector<Assumption> FailingAssumptions(const RuleRow& rule, const Measurement& m);

// One mains period on a uniform grid, from the start of a half-period of the steady state:
// the source voltage, the line current (the bridge current with the source's sign: what
// the mains delivers) and the load voltage.
struct Period {
    double dt = 0;  // s between samples
    std::vector<double> source;
    std::vector<double> line;
    std::vector<double> load;
};

// The steady-state figures of a period with the load rload. The line current's peak is the
// largest sample unless a finer one is given.
Figures PeriodFigures(const Period& period, double rload, double linePeak = NotApplicable);

// Settling from the mean load voltage of each half-period since switch-on: the start of the
// first half-period from which on every mean stays within 2 % of ud, in half-periods; -1
// where the last mean is still outside.
int SettledFrom(const std::vector<double>& halfPeriodMeans, double ud);

// The state after one half-period equals the start within this, relative to the state's size.
inline constexpr double PeriodicTolerance = 1e-6;

// The periodic steady state of a model whose element values are set, at the start of a
// half-period that begins at the mains phase `phase`, and how far it is from periodic.
struct SteadyState {
    std::vector<double> state;
    double residual = 0;  // |P(x) - x| over the state's size
    int iterations = 0;   // half-periods evaluated
};
SteadyState FindSteadyState(tModel& model, double phase, const std::vector<double>& guess);

// How far apart two states are, relative to the size of `reference` (voltages, and the choke
// current times the load).
double StateDistance(const tModel& model, const std::vector<double>& a, const std::vector<double>& reference);

// Steps one half-period from the model's present state, the mains starting at `phase`;
// returns the largest bridge current of its steps.
double StepHalfPeriod(tModel& model, double phase);

// How far the start-up run goes for the settling time: until its state is near enough to the
// steady state that every later half-period is settled, or plainly will not be by the cap
// (Early); or to the cap always, which the tests hold Early to.
enum class Settling { Early, ToTheCap };

// Everything above for a setting; the periodic steady state looked for from `steadyGuess`
// where one is given (a nearby setting's), else from the state after switch-on.
Measurement Measure(const Positions& p, const std::vector<double>& steadyGuess = {},
                    Settling settling = Settling::Early);

// The panel's rows, in the program's number format.
struct PanelRow {
    std::string name{};
    std::string value{};
    std::string reference{};   // the pinned run's figure, or empty
    std::string change{};      // the figure less the pinned run's, or empty
    std::string rule{};        // the rule of thumb and its value, or empty
    std::string difference{};  // the rule's difference from the figure, or empty
    std::string prediction{};  // the student's prediction of a held-back figure, or empty
    std::string miss{};        // how far the prediction is from the figure, once revealed
    std::string held{};        // the figure's key where it is held back for a prediction
    bool predictionOpen = false;  // its prediction may still be typed: held, not yet revealed
    bool concealed = false;       // hidden with a held figure, its value saying which
    std::string ruleTip{};     // what the rule assumes, with the thresholds, or empty
};
// A part of a whole in per cent, as the figures and the rules' differences give it.
inline double Percent(double part, double whole) { return 100 * part / whole; }

// A number and its unit, as the panel writes them; a ratio has none.
std::string WithUnit(Lang lang, std::string number, std::optional<Msg> unit);

// A figure as the panel writes it, in its decimals and, `withUnit`, its unit: a settling
// beyond the run as "более 2000 мс", a figure of 0 in the row's words where it has them.
std::string FigureText(Lang lang, double value, const FigureRow& f, std::string_view decimalSeparator, bool withUnit);

// The rows of m, and beside them those of a pinned run's measurement where one is given.
std::vector<PanelRow> PanelRows(const Measurement& m, const Measurement* reference, Lang lang,
                                std::string_view decimalSeparator);

// The table's columns; figures and differences line up on their last digit. The pinned
// run's columns stand only while one is pinned, the predictions' while figures are held back.
enum class ColumnShown { Always, WithReference, WithPredictions };
struct PanelColumn {
    Msg title;
    std::string PanelRow::*text;
    bool rightAligned;
    ColumnShown shownWith = ColumnShown::Always;
};
inline constexpr PanelColumn PanelColumns[] = {
    {Msg::ColumnQuantity, &PanelRow::name, false},
    {Msg::ColumnPrediction, &PanelRow::prediction, true, ColumnShown::WithPredictions},
    {Msg::ColumnValue, &PanelRow::value, true},
    {Msg::ColumnPredictionMiss, &PanelRow::miss, true, ColumnShown::WithPredictions},
    {Msg::ColumnReference, &PanelRow::reference, true, ColumnShown::WithReference},
    {Msg::ColumnChange, &PanelRow::change, true, ColumnShown::WithReference},
    {Msg::ColumnRule, &PanelRow::rule, false},
    {Msg::ColumnDifference, &PanelRow::difference, true},
};

// The columns shown with or without a pinned run and figures held back.
std::vector<PanelColumn> ShownColumns(bool withReference, bool withPredictions = false);

// The table in the given columns as tab-separated text, headed by the setting.
std::string PanelText(Lang lang, const std::vector<PanelRow>& rows, const std::string& setting,
                      const std::vector<PanelColumn>& columns = ShownColumns(false));
