/*
 * Serialises the program's layout tables into one JSON object from which the page builds its
 * controls. It covers languages, the whole message catalogue, the option groups, sliders,
 * captions, the schematic, annotations, the dependence choices and the chart commands. The texts
 * are resolved in the layout's language. Small helpers write the shapes that repeat.
 */
#include "web/page.h"

#include "run/measure.h"
#include "web/json.h"
#include "web/scene_json.h"

// The page's controls, texts and circuit picture, from the program's layout tables.

namespace {

// Writes three keys into an object the caller has opened and must close.
void WriteFixedText(JsonWriter& j, const FixedText& t)
{
    j.Key("name").String(t.name).Key("box");
    WriteRect(j, t.box);
    j.Key("text").String(t.text);
}

// Writes text(0) to text(count - 1) as a string array.
void WriteItems(JsonWriter& j, int count, std::string (*text)(int))
{
    j.BeginArray();
    for (int i = 0; i < count; ++i)
        j.String(text(i));
    j.EndArray();
}

const char* KindName(SchematicShape::Kind kind)
{
    switch (kind) {
    case SchematicShape::Line: return "line";
    case SchematicShape::Box: return "box";
    case SchematicShape::Dot: return "dot";
    case SchematicShape::Filled: return "filled";
    case SchematicShape::Outline: return "outline";
    case SchematicShape::Arc: return "arc";
    case SchematicShape::Text: return "text";
    }
    // A kind outside the switch gives an empty name.
    return "";
}

// Scene items as the page's canvas player reads them: a kind, then the item's fields, inks,

}  // namespace

std::string Page::LayoutJson() const
{
    namespace t = window_texts;
    const ProgramLayout& l = Layout();
    const auto text = [&l](Msg key) { return Text(l.lang, key); };
    JsonWriter j;
    j.BeginObject();
    j.Key("programName").String(l.programName);
    j.Key("lang").String(CodeOf(l.lang));
    j.Key("languages").BeginArray();
    // Each language is named through its own catalogue.
    for (int code = 0; code < LanguageCount; ++code)
        j.BeginObject().Key("code").String(LanguageCodes[code]).Key("name").String(Text(static_cast<Lang>(code), Msg::LanguageName)).EndObject();
    j.EndArray();
    // Every text of the catalogue by its key, for what the page's script writes itself.
    j.Key("texts").BeginObject();
    // Writes every message under its key, in the layout's language.
    for (int key = 0; key < MessageCount; ++key)
        j.Key(MessageKeys[key]).String(text(static_cast<Msg>(key)));
    j.EndObject();
    j.Key("title").String(text(Msg::Title));
    j.Key("client").BeginArray().Int(t::Client.width).Int(t::Client.height).EndArray();
    j.Key("chart");
    WriteRect(j, l.chart);
    j.Key("chartName").String(text(Msg::ChartName)).Key("chartTip").String(text(Msg::ChartTip));

    j.Key("imax").BeginObject().Key("box");
    WriteRect(j, l.imaxGroup);
    j.Key("title").String(l.imaxTitle).Key("items");
    WriteItems(j, static_cast<int>(ImaxValues.size()), ImaxItemText);
    // columns equals the item count, so the Imax items lie in one row.
    j.Key("columns").Int(static_cast<int>(ImaxValues.size())).EndObject();

    j.Key("cf").BeginObject().Key("box");
    WriteRect(j, l.cfGroup);
    j.Key("title").String(text(Msg::CFTitle)).Key("items");
    WriteItems(j, static_cast<int>(CValues.size()), CFItemText);
    j.Key("columns").Int(t::CFColumns).EndObject();

    j.Key("sweep").BeginObject().Key("box");
    WriteRect(j, l.groupBox1);
    j.Key("title").String(text(Msg::SweepTitle));
    j.Key("shrink").BeginObject().Key("box");
    WriteRect(j, l.shrinkButton);
    j.Key("text").String(t::ShrinkText).Key("name").String(text(Msg::ShrinkName)).Key("key").String(t::ShrinkKey).EndObject();
    j.Key("grow").BeginObject().Key("box");
    WriteRect(j, l.growButton);
    j.Key("text").String(t::GrowText).Key("name").String(text(Msg::GrowName)).Key("key").String(t::GrowKey).EndObject();
    j.EndObject();

    j.Key("sliders").BeginArray();
    for (const SliderPlace& place : l.sliders) {
        const SliderParam& p = SliderOf(place.input);
        std::string caption;
        // The caption is the name of the last caption whose text matches the slider's; it stays
        // empty when none matches.
        for (const CaptionPlace& c : l.captions)
            if (c.text == p.caption)
                caption = c.name;
        j.BeginObject().Key("name").String(p.name).Key("box");
        WriteRect(j, place.box);
        j.Key("label").String(place.accessibleName);
        // wideMax is Maximum(true), the top the page can switch to beside the normal maximum.
        j.Key("min").Int(p.minimum).Key("max").Int(p.maximum).Key("wideMax").Int(p.Maximum(true)).Key("tick").Int(p.tickInterval);
        j.Key("lowerLimit").Int(p.lowerLimit).Key("caption").String(caption).EndObject();
    }
    j.EndArray();

    j.Key("sliderTexts").BeginArray();
    for (const FixedText& text : l.sliderTexts) {
        j.BeginObject();
        WriteFixedText(j, text);
        j.EndObject();
    }
    j.EndArray();

    j.Key("captions").BeginArray();
    for (const CaptionPlace& c : l.captions) {
        j.BeginObject().Key("name").String(c.name);
        j.Key("at").BeginArray().Int(c.at.x).Int(c.at.y).EndArray();
        j.Key("transparent").Bool(c.transparent).EndObject();
    }
    j.EndArray();

    j.Key("image1");
    WriteRect(j, l.image1);
    j.Key("diagramName").String(text(Msg::DiagramName));
    j.Key("schematic").BeginObject();
    j.Key("size").BeginArray().Int(l.schematic.size.width).Int(l.schematic.size.height).EndArray();
    j.Key("lineWidth").Int(Schematic::LineWidth).Key("textPixels").Int(Schematic::TextPixels);
    j.Key("shapes").BeginArray();
    for (const SchematicShape& s : l.schematic.shapes) {
        j.BeginObject().Key("kind").String(KindName(s.kind)).Key("points").BeginArray();
        // Points are flattened into x, y pairs.
        for (const Point& p : s.points)
            j.Int(p.x).Int(p.y);
        j.EndArray().Key("text").String(s.text).EndObject();
    }
    j.EndArray().EndObject();

    j.Key("annotations").BeginArray();
    for (const Annotation& a : l.annotations) {
        j.BeginObject();
        WriteFixedText(j, a.text);
        // The annotation colour comes from the fixed SeriesColours by curve, not from the chosen
        // palette.
        j.Key("colour").String(Colour(SeriesColours[static_cast<int>(a.curve)])).EndObject();
    }
    j.EndArray();

    // The dependence panel's choices: the circuit's parameters and every figure, each named.
    j.Key("dependence").BeginObject().Key("parameters").BeginArray();
    for (const std::string& name : DependenceParameters(Layout().circuit)) {
        // A two-point axis over the designed positions is built only for its titles, whose x text
        // names the parameter.
        const DependenceAxis axis = *DependenceAxisOf(name, DesignedPositions(Layout().circuit), 2);
        j.BeginObject().Key("key").String(name).Key("name").String(DependenceTitlesOf(Layout(), axis, FigureRows[0]).x).EndObject();
    }
    j.EndArray().Key("figures").BeginArray();
    for (const FigureRow& f : FigureRows)
        j.BeginObject().Key("key").String(f.key).Key("name").String(text(f.name)).EndObject();
    j.EndArray().EndObject();
    j.Key("commands").BeginArray();
    for (const ChartCommandRow& c : ChartCommands) {
        // The id is the command's enumerator value, so the page can send it back unchanged.
        j.BeginObject().Key("id").Int(static_cast<int>(c.command)).Key("name").String(c.name).Key("text").String(text(c.text)).Key("key").String(c.key);
        j.Key("suffix").String(c.suffix).Key("type").String(c.mimeType).Key("separator").Bool(c.separatorBefore);
        j.Key("checkable").Bool(c.checkable);
        j.EndObject();
    }
    j.EndArray().Key("cursorKeys").String(text(Msg::CursorKeys));
    j.Key("referenceDash").BeginArray();
    // Writes the dash lengths as a plain array of integers.
    for (const int length : ReferenceDash)
        j.Int(length);
    j.EndArray();
    j.EndObject();
    return j.Text();
}
