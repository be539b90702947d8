/*
 * Measures a figure against a circuit parameter one point at a time, so the page can step between
 * frames. There are two separate sweeps. dependence_ serves the script, with its figure key fixed
 * at StartDependence. view_ serves the dependence panel, which picks a figure on each read. A
 * Start call builds a DependenceRun over the parameter's axis. Each Step call measures one point
 * and returns true while more remain. The view's points, JSON, SVG, sound and CSV are given only
 * once its run is done.
 */
#include "web/page.h"

#include <algorithm>

#include "run/measure.h"
#include "view/audio_trace.h"
#include "web/json.h"
#include "web/scene_json.h"

// A figure against a parameter: a script's points and the dependence panel's chart, each
// measured a point at a time between the page's frames.

std::string Page::StartDependence(std::string_view parameter, std::string_view figureKey)
{
    // Failures come back as message text; an empty string means the run started.
    std::optional<DependenceAxis> axis = DependenceAxisOf(parameter, lab_.positions());
    if (!axis) {
        std::string names;
        for (const std::string& name : DependenceParameters(lab_.positions().circuit))
            names += (names.empty() ? "" : ", ") + name;
        return "the parameter is one of " + names + "; got '" + std::string(parameter) + "'";
    }
    // The figure key is checked against an empty measurement. Both checks come before dependence_
    // is replaced, so a failed start leaves the previous run in place.
    if (!DependenceFigure(*axis, {}, figureKey))
        return "the figure is a key of rectifier-trace --measure, such as uout_ripple_pp_V; got '" +
               std::string(figureKey) + "'";
    dependence_ = std::make_unique<DependenceRun>(std::move(*axis));
    dependenceFigure_ = figureKey;
    return {};
}

bool Page::DependenceStep()
{
    // False when no run exists, when Step fails, or when the run has just finished, so a caller
    // can loop until false.
    return dependence_ && dependence_->Step() && !dependence_->Done();
}

std::string Page::DependenceJson() const
{
    JsonWriter j;
    j.BeginArray();
    // Gives an empty array when no run exists or the figure gives no points; approx is null where
    // a point has none.
    const std::optional<std::vector<DependencePoint>> points =
        dependence_ ? DependenceFigure(dependence_->axis(), dependence_->measured(), dependenceFigure_) : std::nullopt;
    if (points)
        for (const DependencePoint& p : *points) {
            j.BeginObject().Key("x").Number(p.x).Key("value").Number(p.value).Key("approx");
            if (p.approx)
                j.Number(*p.approx);
            else
                j.Null();
            j.EndObject();
        }
    j.EndArray();
    return j.Text();
}

int Page::StartViewDependence(std::string_view parameter)
{
    std::optional<DependenceAxis> axis = DependenceAxisOf(parameter, lab_.positions());
    // An unknown parameter returns 0 and leaves the existing view_ untouched; otherwise the count
    // of points to measure is returned.
    if (!axis)
        return 0;
    view_ = std::make_unique<DependenceRun>(std::move(*axis));
    return static_cast<int>(view_->axis().points.size());
}

bool Page::ViewDependenceStep()
{
    return view_ && view_->Step() && !view_->Done();
}

std::optional<Page::ViewFigure> Page::ViewPoints(std::string_view figure) const
{
    const auto row = std::find_if(std::begin(FigureRows), std::end(FigureRows), [&](const FigureRow& f) { return figure == f.key; });
    // Gives nothing while the view run is missing or unfinished, for a figure not in FigureRows,
    // or for one the held settings hide.
    if (!view_ || !view_->Done() || row == std::end(FigureRows) || lab_.held().Hides(row->key))
        return std::nullopt;
    std::vector<DependencePoint> points = *DependenceFigure(view_->axis(), view_->measured(), figure);
    if (points.empty())
        return std::nullopt;
    return ViewFigure{&*row, std::move(points)};
}

std::optional<Page::View> Page::ViewOf(std::string_view figure, Size size, int cursor, bool focused) const
{
    const std::optional<ViewFigure> shown = ViewPoints(figure);
    // Without text metrics no layout is possible.
    if (!shown || !metrics_.width)
        return std::nullopt;
    const DependenceAxis& axis = view_->axis();
    const std::vector<DependencePoint>& points = shown->points;
    const DependenceTitles titles = DependenceTitlesOf(Layout(), axis, *shown->row);
    // present is the parameter's current setting. A given cursor is clamped to the last point, so
    // cursor 7 over 5 points selects index 4.
    const double present = ParameterValue(axis, lab_.positions());
    // No cursor yet: at the present setting's point, or the nearest.
    const std::size_t at = cursor < 0 ? NearestPoint(points, present)
                                      : static_cast<std::size_t>(std::min(cursor, static_cast<int>(points.size()) - 1));
    const DependenceFrame frame = LayOutDependence(size, metrics_, symbols_.decimal, axis, points);
    // The View carries the scene, the point count, the chosen index and the text for that point.
    return View{DependenceSceneOf(frame, titles, points, {present, at, focused}), points.size(), at,
                DependencePointText(Layout().lang, titles, axis, *shown->row, points[at], symbols_.decimal)};
}

std::vector<float> Page::ViewAudioSamples(std::string_view figure, int cursor, int rate) const
{
    const std::optional<ViewFigure> shown = ViewPoints(figure);
    // No sound without a cursor; the values follow the points' order and the cursor picks the
    // trace's position.
    if (!shown || cursor < 0)
        return {};
    std::vector<double> values;
    for (const DependencePoint& p : shown->points)
        values.push_back(p.value);
    return AudioTraceSamples(PointsAudioTrace(values, static_cast<std::size_t>(cursor)), rate);
}

std::string Page::ViewJson(std::string_view figure, Size size, int cursor, bool focused) const
{
    const std::optional<View> view = ViewOf(figure, size, cursor, focused);
    if (!view)
        return {};
    JsonWriter j;
    j.BeginObject().Key("plot");
    WriteRect(j, view->scene.plot);
    j.Key("layers").BeginArray();
    for (const std::vector<SceneItem>& layer : view->scene.layers)
        WriteScene(j, layer);
    // The layers are written in the scene's own order, followed by the point count and the index
    // actually chosen.
    j.EndArray().Key("count").Int(static_cast<long long>(view->count)).Key("cursor").Int(static_cast<long long>(view->cursor));
    j.Key("cursorText").String(view->cursorText);
    j.EndObject();
    return j.Text();
}

std::string Page::ViewSvg(std::string_view figure, Size size, const ChartPalette& palette) const
{
    // Drawn with cursor -1, so the cursor sits at the present setting's point, unfocused.
    const std::optional<View> view = ViewOf(figure, size, -1, false);
    return view ? SceneSvg(view->scene, metrics_.height, InksOf(palette), Text(Layout().lang, Msg::DependenceChartName)) : std::string();
}

void Page::SetViewShown(std::string_view parameter, std::string_view figure)
{
    // An empty parameter clears the shown dependence; otherwise the parameter and figure are
    // stored as a pair.
    lab_.SetDependenceShown(parameter.empty() ? std::nullopt
                                              : std::optional<LinkDependence>({std::string(parameter), std::string(figure)}));
}

std::string Page::ViewCsv() const
{
    // The CSV is written only after the view run is done, filtered by the held settings.
    return view_ && view_->Done() ? DependenceCsv(view_->axis(), view_->measured(), &lab_.held()) : std::string();
}

