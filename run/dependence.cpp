/*
 * Builds the settings of a sweep over one slider's grid or over the capacitor list, measures them
 * in order, and turns the measurements into one figure's series or into CSV. DependenceAxisOf
 * yields the settings and their x values; DependenceRun or MeasureDependence measures them one at
 * a time; DependenceFigure and DependenceCsv read the measurements in step with axis.x by index
 * and stop at the shorter vector, so a run not yet done gives rows for the points measured so far.
 */
#include "run/dependence.h"

#include <algorithm>
#include <cmath>

#include "run/csv.h"

std::vector<std::string> DependenceParameters(Circuit circuit)
{
    std::vector<std::string> names;
    // A slider's name is its option text past the first two characters; C1 comes last in every
    // circuit.
    for (const SliderParam& s : Sliders)
        if (s.In(circuit))
            names.emplace_back(std::string_view(s.option).substr(2));
    names.emplace_back(CapacitorParameter);
    return names;
}

double ParameterValue(const DependenceAxis& axis, const Positions& p)
{
    // A slider gives its OptionValue at the position the setting holds; the capacitance is the
    // CValues item times 1e6, for the column's microfarads.
    return axis.slider ? axis.slider->OptionValue(p.*axis.slider->position)
                       : CValues[static_cast<std::size_t>(p.CF)] * 1e6;
}

std::optional<DependenceAxis> DependenceAxisOf(std::string_view parameter, const Positions& base, std::optional<int> points)
{
    DependenceAxis axis{.parameter = std::string(parameter), .column = {}, .slider = nullptr, .logarithmic = false,
                   .points = {}, .x = {}};
    // The capacitor axis takes no count: one point per CValues item, every slider as in base.
    if (parameter == CapacitorParameter) {
        axis.column = std::string(CapacitorParameter) + "_uF";
        axis.logarithmic = true;
        // The items run from the largest capacitance down.
        for (int item = static_cast<int>(CValues.size()) - 1; item >= 0; --item) {
            Positions p = base;
            p.CF = item;
            axis.points.push_back(p);
            axis.x.push_back(ParameterValue(axis, p));
        }
        return axis;
    }
    // The name compared is the one DependenceParameters lists, and the slider must belong to the
    // base setting's circuit.
    const auto slider = std::find_if(std::begin(Sliders), std::end(Sliders), [&](const SliderParam& s) {
        return s.In(base.circuit) && std::string_view(s.option).substr(2) == parameter;
    });
    if (slider == std::end(Sliders))
        return std::nullopt;
    axis.slider = &*slider;
    axis.column = std::string(parameter) + "_" + slider->keyUnit;
    // A phase slider (input Fi0) defaults to 37 points, any other to 25; a caller's count is taken
    // as given.
    const int count = points.value_or(slider->input == Input::Fi0 ? PhaseDependencePoints : DefaultDependencePoints);
    const int low = slider->LowerLimit(base.wide), high = slider->Maximum(base.wide);
    for (int i = 0; i < count; ++i) {
        // Positions spread evenly and round onto the grid; i = 0 gives low and i = count - 1 gives
        // high. With low 0, high 10 and 25 points, i = 1 gives lround(0.417) = 0 again and is
        // skipped below, leaving 11 points. Since positions do not decrease while high is at least
        // low, comparing with the last point is enough.
        const int position = low + static_cast<int>(std::lround(static_cast<double>(i) * (high - low) / (count - 1)));
        // More points than grid positions: each position once.
        if (!axis.points.empty() && axis.points.back().*slider->position == position)
            continue;
        Positions p = base;
        p.*slider->position = position;
        axis.points.push_back(p);
        axis.x.push_back(ParameterValue(axis, p));
    }
    return axis;
}

bool DependenceRun::Step()
{
    if (Done())
        return false;
    // The first point goes to Measure with no guess, so its search starts from the switch-on
    // state; each later one starts from the previous point's steady state.
    const Positions& p = axis_.points[measured_.size()];
    measured_.push_back(Measure(p, measured_.empty() ? std::vector<double>{} : measured_.back().steadyState));
    return true;
}

std::vector<Measurement> MeasureDependence(const DependenceAxis& axis)
{
    DependenceRun run(axis);
    // Step does the work; the loop ends once every point is measured.
    while (run.Step()) {
    }
    return run.measured();
}

std::optional<std::vector<DependencePoint>> DependenceFigure(const DependenceAxis& axis, const std::vector<Measurement>& measured,
                                                   std::string_view figureKey)
{
    const auto figure = std::find_if(std::begin(FigureRows), std::end(FigureRows),
                                     [&](const FigureRow& f) { return figureKey == f.key; });
    if (figure == std::end(FigureRows))
        return std::nullopt;
    // A point whose circuit has no rule with this key keeps approx empty; if several rows match,
    // the last one wins.
    const std::string approxKey = std::string("approx_") + figure->key;
    std::vector<DependencePoint> points;
    for (std::size_t i = 0; i < measured.size() && i < axis.x.size(); ++i) {
        DependencePoint point{axis.x[i], measured[i].exact.*figure->exact, std::nullopt};
        for (const RuleRow& r : RuleRows)
            if (r.circuit == measured[i].circuit && approxKey == r.key)
                point.approx = measured[i].approx.*r.value;
        points.push_back(point);
    }
    return points;
}

std::string DependenceCsv(const DependenceAxis& axis, const std::vector<Measurement>& measured, const HeldBack* held)
{
    // Points are copies of base with one slider or CF changed, so the first names every point's
    // circuit; an empty axis gives just the header.
    const Circuit circuit = axis.points.empty() ? Circuit::Capacitor : axis.points.front().circuit;
    // A figure held back, and its rule's estimate and whether the rule applies, which would
    // give it away.
    const auto hidden = [held](std::string_view key) {
        // Without held nothing is hidden; otherwise a key is hidden when it is a figure key, or
        // that key after "approx_" or "applies_", and held hides that figure.
        return held && std::any_of(std::begin(FigureRows), std::end(FigureRows), [&](const FigureRow& f) {
                   return (key == f.key || key == std::string("approx_") + f.key ||
                           key == std::string("applies_") + f.key) &&
                          held->Hides(f.key);
               });
    };
    std::vector<const FigureRow*> figures;
    for (const FigureRow& f : FigureRows)
        if (!hidden(f.key))
            figures.push_back(&f);
    std::vector<const RuleRow*> rules, applies;
    // Only this circuit's rules; an applies_ column exists only for a rule that FigureOf maps to a
    // figure.
    for (const RuleRow& r : RuleRows) {
        if (r.circuit != circuit)
            continue;
        if (!hidden(r.key))
            rules.push_back(&r);
        if (FigureOf(r) && !hidden(AppliesKey(r)))
            applies.push_back(&r);
    }
    const bool choke = circuit == Circuit::Choke;
    // The header and every row walk the same filtered vectors in the same order, so a column added
    // to one must be added to the other.
    std::string out = axis.column;
    for (const FigureRow* f : figures) {
        out.append(",").append(f->key);
        if (f->withinCapKey)
            out.append(",").append(f->withinCapKey);
    }
    for (const RuleRow* r : rules)
        out.append(",").append(r->key);
    for (const RuleRow* r : applies)
        out.append(",").append(AppliesKey(*r));
    if (choke)
        out.append(",").append(ChokeContinuousKey);
    out += '\n';
    for (std::size_t i = 0; i < measured.size() && i < axis.x.size(); ++i) {
        AppendShortest(out, axis.x[i]);
        for (const FigureRow* f : figures) {
            out += ',';
            AppendFigure(out, measured[i].exact.*f->exact);
            if (f->withinCapKey)
                out += WithinCap(measured[i].exact.*f->exact) ? ",1" : ",0";
        }
        for (const RuleRow* r : rules) {
            out += ',';
            AppendFigure(out, measured[i].approx.*r->value);
        }
        // As --measure writes them.
        for (const RuleRow* r : applies) {
            out += ',';
            // A rule applies where FailingAssumptions finds nothing failing at that point; the 1
            // or 0 goes through AppendFigure like every number.
            AppendFigure(out, FailingAssumptions(*r, measured[i]).empty() ? 1 : 0);
        }
        if (choke) {
            out += ',';
            AppendFigure(out, measured[i].chokeContinuous ? 1 : 0);
        }
        out += '\n';
    }
    return out;
}
