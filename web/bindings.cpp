// The page's one door into the C++ program: a Page object for JavaScript.
#include <emscripten/bind.h>

#include <stdexcept>

#include "programs/layouts.h"
#include "web/json.h"
#include "web/page.h"

namespace {

using emscripten::val;

// Turns a language code such as "en" into a Lang, or throws invalid_argument naming the code.
// There is no fallback, so a code that LangOf does not know stops the call instead of quietly
// picking a language.
Lang LangNamed(const std::string& code)
{
    if (const auto lang = LangOf(code))
        return *lang;
    throw std::invalid_argument("no language " + code);
}

// The language is checked before the program, so a call with both names wrong reports "no
// language". The reference returned is whatever LayoutOf points at.
const ProgramLayout& Named(const std::string& program, const std::string& lang)
{
    if (const ProgramLayout* layout = LayoutOf(program, LangNamed(lang)))
        return *layout;
    throw std::invalid_argument("no program named " + program);
}

// The page's language: the one its address asks for (#lang=en), else the first of the
// browser's (a comma-separated list) that the catalogue has, else English. {"lang", "message"},
// the message saying what in the address was not a language.
std::string ChooseLanguage(const std::string& address, const std::string& browserLanguages)
{
    // The browser's comma-separated list goes through LangFromList before ChooseLang weighs it
    // against the address. The answer is a JSON object with exactly two members, "lang" and
    // "message", in that order.
    const LangChoice choice = ChooseLang(address, LangFromList(browserLanguages));
    JsonWriter j;
    j.BeginObject().Key("lang").String(CodeOf(choice.lang)).Key("message").String(choice.message).EndObject();
    return j.Text();
}

// Page with the calls that take or give JavaScript values.
class WebPage : public Page {
public:
    // The five strings are, in order, the arguments of the JavaScript constructor registered
    // below. Named runs before Page is built, so an unknown program or language throws and no Page
    // is built. The last three strings become NumberSymbols as decimal, group and minus.
    WebPage(const std::string& program, const std::string& lang, const std::string& decimal, const std::string& group,
            const std::string& minus)
        : Page(Named(program, lang), NumberSymbols{decimal, group, minus})
    {
    }

    void setLanguage(const std::string& lang, const std::string& decimal, const std::string& group,
                     const std::string& minus)
    {
        // LangNamed runs before SetLanguage, so a refused code throws and leaves the page in its
        // old language and symbols.
        SetLanguage(LangNamed(lang), NumberSymbols{decimal, group, minus});
    }

    // textWidth(text) gives a text's width in CSS pixels, as the page letters the chart.
    void setChart(int width, int height, double ratio, int textHeight, val textWidth)
    {
        // The JavaScript function is captured by copy in a C++ callable that TextMetrics keeps.
        // Each width the layout asks for calls back into JavaScript and reads the answer with
        // as<int>.
        SetChart({width, height}, ratio,
                 {textHeight, [textWidth](const std::string& text) { return textWidth(text).as<int>(); }});
    }

    // Views into the module's memory: valid until the next call that runs or lays out.
    val curve(int s) const
    {
        // The view aliases reduced_[s] without copying, and each PixelPoint is read as two ints
        // (see the static_assert below). So 100 points give 200 entries x0, y0, x1, y1 and so on.
        // Any call that reduces the curves again can leave a view held by the page stale.
        const std::vector<PixelPoint>& points = Curve(s);
        return val(emscripten::typed_memory_view(points.size() * 2, reinterpret_cast<const int*>(points.data())));
    }
    // The device plot's pixels as bytes: the page fills the one under the live curves and
    // puts the painted one on its canvas.
    val underPlot()
    {
        // A writable byte view over the pixel vector: each uint32 pixel is four bytes, so a plot
        // of 10 × 2 pixels gives 80 bytes. The page writes into it directly, which is why
        // UnderPlot hands out a non-const reference.
        std::vector<std::uint32_t>& pixels = UnderPlot();
        return val(emscripten::typed_memory_view(pixels.size() * 4, reinterpret_cast<std::uint8_t*>(pixels.data())));
    }
    val plotPixels()
    {
        // PlotPixels paints the live curves over the under-plot when called, so the page fills
        // underPlot first and then calls this.
        const std::vector<std::uint32_t>& pixels = PlotPixels();
        return val(emscripten::typed_memory_view(pixels.size() * 4, reinterpret_cast<const std::uint8_t*>(pixels.data())));
    }
    val changedRows() const
    {
        // Rows holds an inclusive range, and the page gets [first, count]: rows 10 to 14 give [10,
        // 5].
        const Rows rows = ChangedRows();
        val out = val::array();
        out.set(0, rows.first);
        out.set(1, rows.last - rows.first + 1);
        return out;
    }
    val samples(int s) const
    {
        // A Float64Array view over series s's stored values, aliasing the vector as curve does.
        const std::vector<double>& y = Samples(s);
        return val(emscripten::typed_memory_view(y.size(), y.data()));
    }

    val samplePoint(int s, int i) const
    {
        // The position comes back as a plain object {x, y} in CSS pixels rather than as an array.
        const auto p = SamplePoint(s, static_cast<std::size_t>(i));
        val point = val::object();
        point.set("x", p[0]);
        point.set("y", p[1]);
        return point;
    }

    // From here on the calls forward to Page unchanged; every JSON answer crosses to JavaScript as
    // a string.
    std::string layout() const { return LayoutJson(); }
    std::string state() const { return StateJson(); }
    int generation() const { return Generation(); }
    int setting() const { return SettingGeneration(); }
    bool setControl(const std::string& name, int position) { return SetControl(name, position); }
    std::string typeValue(const std::string& slider, const std::string& text) { return TypeValue(slider, text); }
    void sweep(int delta) { Sweep(delta); }
    void setImax(int item) { SetImax(item); }
    std::string link() const { return LinkText(); }
    std::string openLink(const std::string& text) { return OpenLink(text); }
    std::string frame() const { return FrameJson(); }
    // knownFrame is the frame generation the page already holds; SceneJson then leaves the frame
    // layer out.
    std::string scene(bool focused, int knownFrame) const { return SceneJson(focused, knownFrame); }
    std::string press(double x, double y) const { return PressJson(x, y); }
    std::string measurements() const { return MeasurementsJson(); }
    void predict(const std::string& key, const std::string& text) { Predict(key, text); }
    void reveal() { Reveal(); }
    std::string task() const { return TaskLine(); }
    std::string report(const std::string& date) const { return ReportJson(date); }
    // Gives an empty string when the sweep has started, or else the reason it refused, in English.
    std::string startDependence(const std::string& parameter, const std::string& figureKey)
    {
        return StartDependence(parameter, figureKey);
    }
    bool dependenceStep() { return DependenceStep(); }
    std::string dependencePoints() const { return DependenceJson(); }
    int startViewDependence(const std::string& parameter) { return StartViewDependence(parameter); }
    bool viewDependenceStep() { return ViewDependenceStep(); }
    std::string view(const std::string& figure, int width, int height, int cursor, bool focused) const
    {
        // width and height are packed into a Size; the chart stays empty until the view's sweep is
        // done.
        return ViewJson(figure, {width, height}, cursor, focused);
    }
    std::string viewCsv() const { return ViewCsv(); }
    std::string viewSvg(const std::string& figure, int width, int height, unsigned face, unsigned text, unsigned light,
                        unsigned shadow, unsigned mid) const
    {
        // The five colour numbers fill ChartPalette in face, text, light, shadow, mid order, as in
        // svg and setPalette.
        return ViewSvg(figure, {width, height}, {face, text, light, shadow, mid});
    }
    void setViewShown(const std::string& parameter, const std::string& figure) { SetViewShown(parameter, figure); }
    double sampleSpacing() const { return SampleSpacingMs(); }
    void setContrastLines(bool on) { SetContrastLines(on); }
    void setWideRanges(bool on) { SetWideRanges(on); }
    void pin() { Pin(); }
    void unpin() { Unpin(); }
    bool cursorKey(const std::string& key, bool shift) { return CursorKey(key, shift); }
    std::string cursor() const { return CursorJson(); }
    std::string cursorReadout() const { return CursorReadoutJson(); }
    // The audio traces as a Float32Array of their own, for the page's audio buffer.
    val chartAudio(int series, int rate) const { return FloatArray(ChartAudioSamples(series, rate)); }
    val viewAudio(const std::string& figure, int cursor, int rate) const
    {
        return FloatArray(ViewAudioSamples(figure, cursor, rate));
    }
    // Unlike the other views, this builds a new Float32Array from the view, which copies the
    // samples. It has to: the vector is a temporary that dies when chartAudio or viewAudio
    // returns.
    static val FloatArray(const std::vector<float>& samples)
    {
        return val::global("Float32Array").new_(val(emscripten::typed_memory_view(samples.size(), samples.data())));
    }
    std::string csv() const { return Csv(); }
    std::string netlist() const { return NetlistText(); }
    // The page's colours as 0xRRGGBB numbers, in ChartPalette's order.
    std::string setPalette(unsigned face, unsigned text, unsigned light, unsigned shadow, unsigned mid)
    {
        // Hands back the resolved inks as JSON so the page paints its canvases with the same
        // colours that PlotPixels uses.
        return SetPalette({face, text, light, shadow, mid});
    }
    std::string svg(unsigned face, unsigned text, unsigned light, unsigned shadow, unsigned mid) const
    {
        return Svg({face, text, light, shadow, mid});
    }
};

// curve reinterprets the PixelPoint array as ints; this assert stops the build wherever PixelPoint
// is not exactly two ints without padding.
static_assert(sizeof(PixelPoint) == 2 * sizeof(int), "curves are handed over as int pairs");

}  // namespace

// The quoted names are what the page's script calls. Renaming a C++ method only changes the member
// pointer here, but changing a quoted name breaks the script.
EMSCRIPTEN_BINDINGS(rectifier)
{
    emscripten::class_<WebPage>("Page")
        .constructor<std::string, std::string, std::string, std::string, std::string>()
        .function("setLanguage", &WebPage::setLanguage)
        .function("layout", &WebPage::layout)
        .function("state", &WebPage::state)
        .function("generation", &WebPage::generation)
        .function("setting", &WebPage::setting)
        .function("setControl", &WebPage::setControl)
        .function("typeValue", &WebPage::typeValue)
        .function("sweep", &WebPage::sweep)
        .function("setImax", &WebPage::setImax)
        .function("link", &WebPage::link)
        .function("openLink", &WebPage::openLink)
        .function("setChart", &WebPage::setChart)
        .function("frame", &WebPage::frame)
        .function("scene", &WebPage::scene)
        .function("curve", &WebPage::curve)
        .function("underPlot", &WebPage::underPlot)
        .function("setPalette", &WebPage::setPalette)
        .function("plotPixels", &WebPage::plotPixels)
        .function("changedRows", &WebPage::changedRows)
        .function("samples", &WebPage::samples)
        .function("sampleSpacing", &WebPage::sampleSpacing)
        .function("samplePoint", &WebPage::samplePoint)
        .function("press", &WebPage::press)
        .function("measurements", &WebPage::measurements)
        .function("predict", &WebPage::predict)
        .function("reveal", &WebPage::reveal)
        .function("task", &WebPage::task)
        .function("report", &WebPage::report)
        .function("startDependence", &WebPage::startDependence)
        .function("dependenceStep", &WebPage::dependenceStep)
        .function("dependencePoints", &WebPage::dependencePoints)
        .function("startViewDependence", &WebPage::startViewDependence)
        .function("viewDependenceStep", &WebPage::viewDependenceStep)
        .function("view", &WebPage::view)
        .function("viewCsv", &WebPage::viewCsv)
        .function("viewSvg", &WebPage::viewSvg)
        .function("setViewShown", &WebPage::setViewShown)
        .function("setContrastLines", &WebPage::setContrastLines)
        .function("setWideRanges", &WebPage::setWideRanges)
        .function("pin", &WebPage::pin)
        .function("unpin", &WebPage::unpin)
        .function("cursorKey", &WebPage::cursorKey)
        .function("cursor", &WebPage::cursor)
        .function("cursorReadout", &WebPage::cursorReadout)
        .function("chartAudio", &WebPage::chartAudio)
        .function("viewAudio", &WebPage::viewAudio)
        .function("csv", &WebPage::csv)
        .function("netlist", &WebPage::netlist)
        .function("svg", &WebPage::svg);
    // A free function, so the page can choose a language before any Page exists.
    emscripten::function("chooseLanguage", &ChooseLanguage);
}
