#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "models/crect.h"
#include "run/measure.h"
#include "run/steady_state.h"

// Computes the textbook estimates that each circuit's rules set beside the simulated figures, from
// the model's elements in SI units. FigureOf links a rule to its figure by the "approx_" prefix.
// AssumptionHolds tests a rule's assumptions against a measurement's figures and settings, and
// FailingAssumptions collects those that fail.
Estimates EstimatesAt(Circuit circuit, const tModel& m)
{
    const double r1 = m.R[1], rload = m.R[2], c1 = m.C[1];
    Estimates e;
    if (circuit == Circuit::Capacitor) {
        // Ud = Um - drop - ΔU/2 with ΔU = Ud / (2 f C1 Rн), solved for Ud.
        const double perVolt = 1 / (2 * Run::Freq * c1 * rload);
        // With perVolt 0.1, for example, Ud = (MainsPeak − BridgeDrop)/1.05, and the ripple is a
        // tenth of Ud.
        e.uoutAvg = (MainsPeak - tCRect::BridgeDrop) / (1 + perVolt / 2);
        e.uoutRipplePp = e.uoutAvg * perVolt;
    } else {
        // This is the mean of the rectified sine, 2Um/π, divided between the series resistance and
        // the load.
        e.uoutAvg = 2 * MainsPeak / std::numbers::pi * rload / (rload + r1);
        // The denominator is the product that LcFactor computes from a measurement.
        e.rippleFactor = std::numbers::sqrt2 / (12 * MainsOmega * MainsOmega * m.L[1] * c1);
        e.l1CriticalMH = rload / (3 * MainsOmega) * 1000;
    }
    return e;
}

const FigureRow* FigureOf(const RuleRow& rule)
{
    const std::string_view key(rule.key);
    for (const FigureRow& f : FigureRows)
        if (key.starts_with("approx_") && key.substr(7) == f.key)
            return &f;
    return nullptr;
}

std::string AppliesKey(const RuleRow& rule)
{
    const FigureRow* f = FigureOf(rule);
    return f ? std::string("applies_") + f->key : std::string();
}

double LcFactor(const Measurement& m)
{
    // This converts mH and µF to henries and farads.
    return 12 * MainsOmega * MainsOmega * (m.l1MH / 1000) * (m.c1UF / 1e6);
}

bool AssumptionHolds(Assumption a, const Measurement& m)
{
    switch (a) {
    case Assumption::None:
        return true;
    case Assumption::SmallRipple:
        // A mean that is not positive fails.
        return m.exact.uoutAvg > 0 && m.exact.uoutRipplePp <= SmallRippleShare * m.exact.uoutAvg;
    case Assumption::SmallR1:
        return m.r1Ohm <= SmallR1Share * m.rloadOhm;
    case Assumption::ChokeContinuous:
        return m.chokeContinuous;
    case Assumption::LcSuppresses:
        return LcFactor(m) >= LcSuppressionLeast;
    }
    // This is reached only for a value outside the enumerators.
    return false;
}

std::vector<Assumption> FailingAssumptions(const RuleRow& rule, const Measurement& m)
{
    std::vector<Assumption> failing;
    for (const Assumption a : rule.assumes)
        if (a != Assumption::None && !AssumptionHolds(a, m))
            failing.push_back(a);
    return failing;
}
