#pragma once

// A teacher's link: a setting, its view and a task in the fragment of a page's address,
// readable and editable by hand ("pontel.html#r1=2.5&c1=1000&rload=150&phase=30"), which the
// page, both desktop programs and the trace tool read alike. Standard library only.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "run/params.h"
#include "run/texts.h"

struct ProgramEntry;

// The figure-against-a-parameter view a link opens: "sweep=c1,uout_ripple_pp_V".
struct LinkDependence {
    std::string parameter;  // as rectifier-trace --sweep names it
    std::string figure;     // a figure key of --measure
    friend bool operator==(const LinkDependence&, const LinkDependence&) = default;
};

struct Link {
    Positions positions;
    int halfPeriods;
    int imaxItem;                    // of ImaxValues
    std::optional<Lang> lang = {};        // only where the link names one
    std::vector<std::string> hide = {};   // figure keys held back until revealed ("all" for every one)
    std::optional<double> tolerance = {};  // per cent, where the link sets it
    std::string task = {};                 // the teacher's question, decoded
    std::optional<LinkDependence> dependence = {};  // where the link opens that view
};

// The designed setting of a circuit, as a link that names nothing.
Link DesignedLink(Circuit circuit);

// Why a link is refused: the first bad part, and for a bad value what its key takes, for
// LinkFaultText to write in a language.
struct LinkFault {
    Msg why;
    std::vector<std::string> values;  // the message's placeholders
    std::optional<RangeParts> takes = {};
};

// The link of `text` (a whole address, "pontel.html#…", "#…" or the fragment alone) for the
// program named `program` (as the registry names it): keys in any order, a key left out keeps its designed value. Refused
// whole where its address names another program's page, or at the first unknown or
// repeated key, a value off its grid or range, a broken
// escape, a task over TaskLimit characters or with control characters, or a fragment over
// FragmentLimit bytes.
std::variant<Link, LinkFault> ParseLink(std::string_view text, std::string_view program);

inline constexpr std::size_t FragmentLimit = 4096;
inline constexpr std::size_t TaskLimit = 500;

// The program a link's address names by its file ("…/pontel.html#…"), if any.
const ProgramEntry* ProgramIn(std::string_view text);

// "The link was not opened: …" in a language, its numbers with the decimal sign of the window
// that says it (the value as the link wrote it).
std::string LinkFaultText(Lang lang, const LinkFault& fault, std::string_view decimalSeparator);

// The link of a setting as the page's address carries it: the page file of `program` and every
// key of its setting with values on the sliders' grids, then the language, the figures held
// back, the sweep's view and the task where there are any.
std::string LinkText(const Link& link, std::string_view program);
