/*
 * Reads and writes the teacher's link. ParseLink starts from DesignedLink's setting and overwrites
 * it key by key from the fragment, refusing the whole link with a LinkFault at the first bad part,
 * and LinkText writes a Link back in a fixed key order that ParseLink reads again. Values are
 * percent-decoded on reading, while on writing only the task is escaped. LinkFaultText turns a
 * fault into a sentence in a language, and ProgramIn lets ParseLink refuse a link whose page
 * belongs to another program.
 */
#include "view/link.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "programs/layouts.h"
#include "run/decimal.h"
#include "run/measure.h"
#include "run/run.h"
#include "run/dependence.h"
#include "view/layout.h"

namespace {

// A slider's key is its trace option without the dashes.
std::string_view KeyOf(const SliderParam& s)
{
    // Skips the leading two characters of the option, so an option written "--r1" gives the key
    // "r1".
    return std::string_view(s.option).substr(2);
}

// Letters, digits and - . _ ~ pass through Encoded as they are; every other byte is escaped.
bool Unreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Undoes percent escapes: each '%' must be followed by two hex digits of either case, which become
// one byte ("%4a" is 4 * 16 + 10 = 74, a 'J'). A '%' near the end or before a non-hex character
// refuses the whole text, and a '+' stays a plus.
std::optional<std::string> Decoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const auto hex = [&](std::size_t k) -> int {
            // A position past the end counts as no digit, so a "%4" at the very end is refused.
            if (k >= text.size())
                return -1;
            const char c = text[k];
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        const int high = hex(i + 1), low = hex(i + 2);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits just read; the loop's own step passes the '%'.
        i += 2;
    }
    return out;
}

// Writes each other byte as '%' and two upper-case hex digits, high nibble first: a space, 0x20,
// gives "%20", and a multi-byte UTF-8 letter is escaped byte by byte.
std::string Encoded(std::string_view text)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (Unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += Digits[c >> 4];
            out += Digits[c & 15];
        }
    }
    return out;
}

// Characters of UTF-8 text, or nothing where it is not UTF-8 or holds a control character
// other than a line break.
std::optional<std::size_t> TaskLength(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of continuation bytes: 110xxxxx one, 1110xxxx two,
        // 11110xxx three. A stray continuation byte or a longer lead gives -1 and refuses the
        // text. Example: 0xd0 >> 5 is 6, so one extra byte follows.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The sequence's last byte, at i + extra, must lie inside the text.
        if (extra < 0 || i + extra >= text.size())
            return std::nullopt;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
                return std::nullopt;
        // Control characters below 0x80 and DEL are single bytes, so the lead byte alone tells
        // them; a line break is the one control a task keeps.
        if ((c < 0x20 && c != '\n') || c == 0x7f)
            return std::nullopt;
        // C1 controls, U+0080 to U+009F.
        if (c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0)
            return std::nullopt;
        // One character is counted per sequence, so a Cyrillic letter's two bytes count once
        // against TaskLimit.
        i += static_cast<std::size_t>(extra) + 1;
    }
    return count;
}

// The separator goes between items only: {"a", "b"} with ", " gives "a, b".
std::string Joined(const std::vector<std::string>& items, std::string_view separator)
{
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : std::string(separator)) + item;
    return out;
}

// The quoted value is cut to its first 60 bytes; `takes` and `what` describe the key's range or
// choices for RangeText.
LinkFault BadValue(std::string_view key, std::string_view value, Msg takes, std::vector<std::string> what)
{
    return {Msg::LinkBadValue, {std::string(key), std::string(value).substr(0, 60)}, RangeParts{takes, std::move(what)}};
}

}  // namespace

// The first current-scale item is 800 A; the other members keep their empty defaults, so LinkText
// writes no lang, hide, tol, sweep or task for this link.
Link DesignedLink(Circuit circuit)
{
    return {.positions = DesignedPositions(circuit), .halfPeriods = Run::StartHalfPeriods, .imaxItem = 0};
}

// Cuts off the fragment, then the query, and keeps what follows the last slash:
// "x/pontel.html?a#b" gives "pontel.html", which matches an entry by its name with or without
// ".html".
const ProgramEntry* ProgramIn(std::string_view text)
{
    text = text.substr(0, text.find('#'));
    text = text.substr(0, text.find('?'));
    const std::string_view file = text.substr(text.rfind('/') + 1);  // npos + 1 is the whole
    for (const ProgramEntry& p : Programs)
        if (file == p.name || file == std::string(p.name) + ".html")
            return &p;
    return nullptr;
}

// All or nothing: each failing check returns its LinkFault at once and the half-built Link is
// dropped, so the caller never gets a partly applied setting.
std::variant<Link, LinkFault> ParseLink(std::string_view text, std::string_view program)
{
    // Two programs of one circuit still differ in their pages: a link is for the one it names.
    if (const ProgramEntry* named = ProgramIn(text); named && named->name != program)
        return LinkFault{Msg::LinkOtherProgram, {std::string(named->title)}};
    // The circuit comes from the caller's program, not from the address, and decides which slider
    // keys the link takes.
    const Circuit circuit = ProgramNamed(program)->circuit;
    const std::string_view fragment = Fragment(text);
    // The limit counts the fragment's bytes as written, escapes included, before any decoding.
    if (fragment.size() > FragmentLimit)
        return LinkFault{Msg::LinkTooLong, {std::to_string(FragmentLimit)}};

    // Starting from the designed setting is what lets a key left out keep its designed value.
    Link link = DesignedLink(circuit);
    // The wider ranges first, whatever the order of the keys: the sliders' values are read in them.
    for (const std::string_view pair : Split(fragment, '&'))
        if (pair == "wide=1")
            link.positions.wide = true;
    // Keys are compared as written, not decoded, so "r1=1&r1=2" is refused even where both values
    // agree.
    std::vector<std::string> seen;
    for (const std::string_view pair : Split(fragment, '&')) {
        if (pair.empty())
            continue;
        const std::size_t eq = pair.find('=');
        // A pair with no '=' reads as its key with an empty value.
        const std::string_view key = pair.substr(0, eq), raw = eq == std::string_view::npos ? "" : pair.substr(eq + 1);
        const std::optional<std::string> value = Decoded(raw);
        if (!value)
            return LinkFault{Msg::LinkBadEscape, {std::string(pair.substr(0, 60))}};
        // Checked after decoding, so a broken escape is reported before a repeated key.
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            return LinkFault{Msg::LinkKeyTwice, {std::string(key)}};
        seen.emplace_back(key);

        const SliderParam* slider = nullptr;
        // Only this circuit's sliders are matched, so another circuit's slider key falls through
        // to the unknown-key refusal.
        for (const SliderParam& s : Sliders)
            if (s.In(circuit) && KeyOf(s) == key)
                slider = &s;
        if (slider) {
            const bool wide = link.positions.wide;
            // The range is the one settled by the first pass, so a slider's value written before
            // "wide=1" is still read in the wider ranges.
            const std::optional<int> p = OptionPosition(*slider, *value, wide);
            if (!p) {
                const RangeParts range = RangeOf(*slider, wide);
                return BadValue(key, *value, range.takes, range.values);
            }
            // Writes through the slider's member pointer into the Positions field it names.
            link.positions.*slider->position = *p;
        } else if (key == "c1") {
            std::vector<std::string> items;
            int found = -1;
            // The value is read as a whole number and written back with to_string, so it matches
            // only where that form equals an item's text; the item texts gathered meanwhile make
            // the refusal's list.
            for (int item = 0; item < static_cast<int>(CValues.size()); ++item) {
                items.push_back(CFItemText(item));
                if (ScaledInteger(*value, 0) && std::to_string(*ScaledInteger(*value, 0)) == items.back())
                    found = item;
            }
            if (found < 0)
                return BadValue(key, *value, Msg::LinkOneOf, {Joined(items, ", ")});
            link.positions.CF = found;
        } else if (key == "half-periods") {
            const std::optional<long long> n = ScaledInteger(*value, 0);
            // Both bounds are inclusive; the refusal gives the minimum, the maximum and a step of
            // 1.
            if (!n || *n < Run::MinHalfPeriods || *n > Run::MaxHalfPeriods)
                return BadValue(key, *value, Msg::LinkRange,
                                {std::to_string(Run::MinHalfPeriods), std::to_string(Run::MaxHalfPeriods), "1"});
            link.halfPeriods = static_cast<int>(*n);
        } else if (key == "imax") {
            std::vector<std::string> items;
            int found = -1;
            for (int item = 0; item < static_cast<int>(ImaxValues.size()); ++item) {
                items.push_back(ImaxItemText(item));
                // Compared as written, unlike c1: "800" matches the first item, "0800" does not.
                if (*value == items.back())
                    found = item;
            }
            if (found < 0)
                return BadValue(key, *value, Msg::LinkOneOf, {Joined(items, ", ")});
            link.imaxItem = found;
        } else if (key == "lang") {
            const std::optional<Lang> lang = LangOf(*value);
            // A value that reads as a language but is not written as its code is refused too, so
            // only the exact code passes.
            if (!lang || *value != CodeOf(*lang)) {
                std::vector<std::string> codes(std::begin(LanguageCodes), std::end(LanguageCodes));
                return BadValue(key, *value, Msg::LinkOneOf, {Joined(codes, ", ")});
            }
            link.lang = lang;
        } else if (key == "hide") {
            std::vector<std::string> keys{"all"};
            for (const FigureRow& f : FigureRows)
                keys.emplace_back(f.key);
            // Every comma-separated piece must be a figure key or "all", or the whole link is
            // refused; repeats within the list are kept.
            link.hide.clear();
            for (const std::string_view one : Split(*value, ',')) {
                if (std::find(keys.begin(), keys.end(), one) == keys.end())
                    return BadValue(key, *value, Msg::LinkOneOf, {Joined(keys, ", ")});
                link.hide.emplace_back(one);
            }
        } else if (key == "tol") {
            // Per cent to a tenth, from a tenth to a hundred.
            const std::optional<long long> tenths = ScaledInteger(*value, 1);
            // Read as tenths: "2.5" gives 25 and a tolerance of 2.5 per cent, so 1 to 1000 tenths
            // is 0.1 to 100 per cent.
            if (!tenths || *tenths < 1 || *tenths > 1000)
                return BadValue(key, *value, Msg::LinkRange, {"0.1", "100", "0.1"});
            link.tolerance = *tenths / 10.0;
        } else if (key == "sweep") {
            const std::vector<std::string> parameters = DependenceParameters(circuit);
            const std::size_t comma = value->find(',');
            const std::string parameter = value->substr(0, comma);
            // The parameter is what precedes the first comma; without a comma the value is refused
            // even where it names a parameter.
            if (comma == std::string::npos || std::find(parameters.begin(), parameters.end(), parameter) == parameters.end())
                return BadValue(key, *value, Msg::LinkOneOf, {Joined(parameters, ", ")});
            // The figure is everything after that comma, so "c1,a,b" asks for a figure named
            // "a,b".
            const std::string figure = value->substr(comma + 1);
            std::vector<std::string> figures;
            for (const FigureRow& f : FigureRows)
                figures.emplace_back(f.key);
            if (std::find(figures.begin(), figures.end(), figure) == figures.end())
                return BadValue(key, *value, Msg::LinkOneOf, {Joined(figures, ", ")});
            link.dependence = LinkDependence{parameter, figure};
        } else if (key == "wide") {
            // The first pass has already applied it; here only the value is checked.
            if (*value != "1")
                return BadValue(key, *value, Msg::LinkOneOf, {"1"});
        } else if (key == "task") {
            // Checked after decoding, so an escaped control character is refused too.
            const std::optional<std::size_t> length = TaskLength(*value);
            if (!length)
                return LinkFault{Msg::LinkTaskControl, {std::string(key)}};
            // Counted in characters, not bytes, so a task in Cyrillic gets the same 500 as one in
            // Latin letters.
            if (*length > TaskLimit)
                return LinkFault{Msg::LinkTaskLong, {std::to_string(TaskLimit), std::string(key)}};
            link.task = *value;
        } else {
            std::vector<std::string> keys;
            for (const SliderParam& s : Sliders)
                if (s.In(circuit))
                    keys.emplace_back(KeyOf(s));
            // The refusal lists every key this circuit takes: its sliders' keys first, then the
            // fixed ones.
            keys.insert(keys.end(), {"c1", "half-periods", "imax", "lang", "hide", "tol", "sweep", "wide", "task"});
            return LinkFault{Msg::LinkUnknownKey, {std::string(key.substr(0, 60)), Joined(keys, ", ")}};
        }
    }
    return link;
}

// Where the fault has a range, RangeText writes it in the language as the last placeholder, after
// the fault's own values, and the filled reason goes into the LinkRefused sentence.
std::string LinkFaultText(Lang lang, const LinkFault& fault, std::string_view decimalSeparator)
{
    std::vector<std::string> values = fault.values;
    if (fault.takes)
        values.push_back(RangeText(lang, *fault.takes, decimalSeparator));
    return Text(lang, Msg::LinkRefused, {Fill(Text(lang, fault.why), values)});
}

// The sliders' keys, c1, half-periods and imax are always written, so a copied link carries the
// whole setting; the optional keys follow only where set.
std::string LinkText(const Link& link, std::string_view program)
{
    const Positions& p = link.positions;
    std::string out = std::string(program) + ".html#";
    const auto add = [&out](std::string_view key, std::string_view value) {
        // No '&' straight after the '#', so the first key stands alone.
        out.append(out.back() == '#' ? "" : "&").append(key).append("=").append(value);
    };
    for (const SliderParam& s : Sliders)
        if (s.In(p.circuit))
            add(KeyOf(s), OptionText(s, p.*s.position));
    add("c1", CFItemText(p.CF));
    add("half-periods", std::to_string(link.halfPeriods));
    add("imax", ImaxItemText(link.imaxItem));
    if (link.lang)
        add("lang", CodeOf(*link.lang));
    if (!link.hide.empty())
        add("hide", Joined(link.hide, ","));
    if (link.tolerance)
        add("tol", PositionText(std::lround(*link.tolerance * 10), 1));
    if (link.dependence)
        add("sweep", link.dependence->parameter + "," + link.dependence->figure);
    // Written last among the setting's keys, yet ParseLink's first pass applies it before reading
    // any slider.
    if (p.wide)
        add("wide", "1");
    if (!link.task.empty())
        add("task", Encoded(link.task));
    return out;
}
