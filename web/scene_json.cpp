/*
 * Writes chart geometry and scene items as JSON for the page's canvas. A rectangle is written as
 * [x, y, width, height] and a colour as #rrggbb. Each scene item becomes an object whose "kind"
 * picks its remaining fields.
 */
#include "web/scene_json.h"

#include <variant>

void WriteRect(JsonWriter& j, const Rect& r)
{
    j.BeginArray().Int(r.x).Int(r.y).Int(r.width).Int(r.height).EndArray();
}

std::string Colour(unsigned rgb)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text = "#";
    // Takes six hex digits from bits 23 down to 0, ignoring any higher bits, so 0x1a2b3c gives
    // "#1a2b3c".
    for (int shift = 20; shift >= 0; shift -= 4)
        text += Hex[(rgb >> shift) & 0xf];
    return text;
}

// A canvas's line dash: on and off, or none for a solid line.
void WriteDash(JsonWriter& j, Dash dash)
{
    j.Key("dash").BeginArray();
    // A solid line writes an empty array.
    if (!dash.solid())
        j.Int(dash.on).Int(dash.off);
    j.EndArray();
}

void WriteScene(JsonWriter& j, std::span<const SceneItem> items)
{
    // Every point is written as a two-number array.
    const auto point = [&](double x, double y) { j.BeginArray().Number(x).Number(y).EndArray(); };
    j.BeginArray();
    for (const SceneItem& item : items) {
        j.BeginObject();
        // Each item is one object; an alternative with no branch here is written as an empty
        // object.
        if (const auto* fill = std::get_if<FillItem>(&item)) {
            j.Key("kind").String("fill").Key("box");
            WriteRect(j, fill->box);
            j.Key("ink").String(InkNames[static_cast<int>(fill->ink)]);
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            j.Key("kind").String("line").Key("from");
            point(line->from.x, line->from.y);
            j.Key("to");
            point(line->to.x, line->to.y);
            j.Key("ink").String(InkNames[static_cast<int>(line->ink)]);
            WriteDash(j, line->dash);
        } else if (const auto* text = std::get_if<TextItem>(&item)) {
            j.Key("kind").String("text").Key("at");
            point(text->at.x, text->at.y);
            j.Key("anchor").String(AnchorNames[static_cast<int>(text->anchor)]).Key("rotation").Int(text->rotation);
            j.Key("ink").String(InkNames[static_cast<int>(text->ink)]).Key("text").String(text->text);
        } else if (const auto* polygon = std::get_if<PolygonItem>(&item)) {
            j.Key("kind").String("polygon").Key("corners").BeginArray();
            for (const ScenePoint c : polygon->corners)
                point(c.x, c.y);
            j.EndArray().Key("fill").String(InkNames[static_cast<int>(polygon->fill)]);
            j.Key("edge").String(InkNames[static_cast<int>(polygon->edge)]);
        } else if (const auto* polyline = std::get_if<PolylineItem>(&item)) {
            j.Key("kind").String("polyline").Key("points").BeginArray();
            for (const ScenePoint c : polyline->points)
                point(c.x, c.y);
            j.EndArray().Key("ink").String(InkNames[static_cast<int>(polyline->ink)]).Key("width").Int(polyline->width);
            WriteDash(j, polyline->dash);
        } else if (const auto* curves = std::get_if<CurvesItem>(&item)) {
            // A curves item carries no geometry, only the pinned flag and the stroke and edge
            // widths.
            j.Key("kind").String("curves").Key("pinned").Bool(curves->pinned);
            j.Key("stroke").Int(curves->stroke).Key("edge").Int(curves->edge);
        } else if (const auto* focus = std::get_if<FocusItem>(&item)) {
            j.Key("kind").String("focus").Key("box");
            // The focus item gives only the box to mark.
            WriteRect(j, focus->box);
        }
        j.EndObject();
    }
    j.EndArray();
}
