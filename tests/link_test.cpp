// A teacher's link: read back as written, every key in any order, and refused whole with
// the first bad part named.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "programs/layouts.h"
#include "run/measure.h"
#include "run/run.h"
#include "view/layout.h"
#include "view/link.h"

namespace {

// The page of the choke filter's program, for links that need its keys.
const std::string ChokePage = std::string(ProgramOf(Circuit::Choke)->name) + ".html";

// The link for the (first) program of `circuit`, or for the program named `program`.
Link Parsed(std::string_view text, Circuit circuit, std::string_view program = {})
{
    // When no program name is given, the link is read as if opened on the page of the circuit's
    // first program, so keys of other programs are refused.
    auto result = ParseLink(text, program.empty() ? std::string_view(ProgramOf(circuit)->name) : program);
    // A refused link fails the test here and prints the message a user would see, with a point as
    // the decimal sign.
    if (const LinkFault* fault = std::get_if<LinkFault>(&result))
        ADD_FAILURE() << text << ": " << LinkFaultText(Lang::En, *fault, ".");
    // A refused link still returns the designed link, so the caller's checks fail on their values
    // instead of stopping on a bad std::get.
    return std::holds_alternative<Link>(result) ? std::get<Link>(result) : DesignedLink(circuit);
}

// Two links count as the same setting when every position and every key compared below match, the
// task text and hidden names included.
bool SameSetting(const Link& a, const Link& b)
{
    // The references only shorten the long comparison that follows.
    const Positions &p = a.positions, &q = b.positions;
    return p.circuit == q.circuit && p.R1 == q.R1 && p.R3 == q.R3 && p.L1 == q.L1 && p.Fi0 == q.Fi0 && p.R2 == q.R2 &&
           p.CF == q.CF && p.wide == q.wide && a.halfPeriods == b.halfPeriods && a.imaxItem == b.imaxItem && a.lang == b.lang &&
           a.hide == b.hide && a.tolerance == b.tolerance && a.task == b.task && a.dependence == b.dependence;
}

}  // namespace

// Link values are written in the slider's units and stored as positions: r1=2.5 is position 25 on
// a 0.1 grid, and c1=1000 is item 3 of the capacitor group.
TEST(Links, TheIssuesExampleAndEveryForm)
{
    const Link a = Parsed("pontel.html#r1=2.5&c1=1000&rload=150&phase=30", Circuit::Capacitor);
    EXPECT_EQ(a.positions.R1, 25);
    EXPECT_EQ(a.positions.CF, 3);
    EXPECT_EQ(a.positions.R2, 150);
    EXPECT_EQ(a.positions.Fi0, 30);
    EXPECT_EQ(a.halfPeriods, Run::StartHalfPeriods);  // left out: designed
    // The same keys in reverse order, without the '#', behind a full address, or with a trailing
    // '&' all give the same setting.
    for (const char* same : {"#phase=30&rload=150&c1=1000&r1=2.5", "r1=2.5&c1=1000&rload=150&phase=30",
                             "https://example.org/lab/pontel.html#r1=2.5&c1=1000&rload=150&phase=30&"})
        EXPECT_TRUE(SameSetting(Parsed(same, Circuit::Capacitor), a)) << same;

    // The task is percent-escaped UTF-8, and %20 and %3F are a space and a question mark; hide
    // takes a comma-separated list of figure names.
    const Link d = Parsed(ChokePage + "#rp=0.05&l1=2.5&half-periods=20&imax=40&lang=en&hide=thd_percent,power_factor&tol=2.5"
                          "&task=%D0%9F%D0%BE%D1%87%D0%B5%D0%BC%D1%83%3F%20Why%3F",
                          Circuit::Choke);
    // A value of 0.05 for rp lands on position 5 of R3, so its grid step is 0.01.
    EXPECT_EQ(d.positions.R3, 5);
    EXPECT_EQ(d.positions.L1, 25);
    EXPECT_EQ(d.halfPeriods, 20);
    // imaxItem is an index into ImaxValues, not the current itself, so the check goes through the
    // table.
    EXPECT_EQ(ImaxValues[d.imaxItem], 40);
    EXPECT_EQ(d.lang, Lang::En);
    EXPECT_EQ(d.hide, (std::vector<std::string>{"thd_percent", "power_factor"}));
    EXPECT_EQ(d.tolerance, 2.5);
    EXPECT_EQ(d.task, "Почему? Why?");
}

// Written and read back the same, and within 200 characters but for the task, at the longest
// values of every key.
TEST(Links, WrittenAsRead)
{
    // Each program is checked with its designed link, its longest link, and a link that also has
    // hidden figures, a task and a dependence.
    for (const ProgramEntry& program : Programs) {
        const Circuit circuit = program.circuit;
        std::vector<Link> links{DesignedLink(circuit)};
        Link longest = DesignedLink(circuit);
        // For each slider of this circuit, the longest value to write is its negative minimum if
        // it has one, otherwise maximum - 1.
        for (const SliderParam& s : Sliders)
            if (s.In(circuit))
                longest.positions.*s.position = s.minimum < 0 ? s.minimum : s.maximum - 1;
        longest.positions.CF = 0;
        longest.halfPeriods = Run::MaxHalfPeriods;
        longest.imaxItem = 0;
        longest.lang = Lang::Ru;
        longest.tolerance = 12.5;
        links.push_back(longest);
        // The 200-character limit applies only while the task is empty.
        EXPECT_LE(LinkText(longest, program.name).size(), 200u) << LinkText(longest, program.name);
        Link task = longest;
        task.hide = {"uout_ripple_pp_V", "thd_percent"};
        // The task holds markup, an ampersand, a percent sign, a non-ASCII letter and a newline,
        // and each of these must be escaped in the written link.
        task.task = "What is the ripple at <b>C1 = 100 µF</b>? 50% & more\nSecond line";
        // The dependence pairs the program's own capacitor or choke key with a figure name.
        task.dependence = LinkDependence{circuit == Circuit::Choke ? "l1" : "c1", "uout_ripple_pp_V"};
        links.push_back(task);
        for (const Link& link : links) {
            const std::string text = LinkText(link, program.name);
            // ProgramIn takes the program back from the page name that LinkText writes.
            EXPECT_EQ(ProgramIn(text), &program) << text;
            EXPECT_TRUE(SameSetting(Parsed(text, circuit, program.name), link)) << text;
            // Nothing in it that an address or an HTML attribute would take for its own.
            EXPECT_EQ(text.find_first_of(" <>\"'\n"), std::string::npos) << text;
        }
    }
}

// The wider ranges travel in the link as wide=1, wherever it stands among the keys, and the
// sliders' values are read in them.
TEST(Links, WiderRanges)
{
    // The wide key is placed first in one link and last in the other, so its effect on the other
    // keys cannot depend on where it stands.
    for (const std::string& text : {ChokePage + "#wide=1&l1=25&rload=2", ChokePage + "#l1=25&rload=2&wide=1"}) {
        const Link link = Parsed(text, Circuit::Choke);
        EXPECT_TRUE(link.positions.wide) << text;
        // In the wider range, 10 mH is position 100 and each 1 mH above it adds one more, so l1=25
        // gives position 115.
        EXPECT_EQ(link.positions.L1, 115) << text;
        EXPECT_EQ(link.positions.R2, 2) << text;
        EXPECT_NE(LinkText(link, ProgramOf(Circuit::Choke)->name).find("&wide=1"), std::string::npos);
        EXPECT_TRUE(SameSetting(Parsed(LinkText(link, ProgramOf(Circuit::Choke)->name), Circuit::Choke), link));
    }
    // The designed link has no wide key at all.
    EXPECT_EQ(LinkText(DesignedLink(Circuit::Choke), ProgramOf(Circuit::Choke)->name).find("wide"), std::string::npos);
    // Without wide, l1=25 is out of range; with wide, 10.5 is off the 1 mH grid above 10; and wide
    // itself takes only the value 1.
    for (const auto& [text, says] : {std::pair{"#l1=25", "0.1 to 10 in steps of 0.1"},
                                     std::pair{"#wide=1&l1=10.5", "0.1 to 100 in steps of 0.1, of 1 above 10"},
                                     std::pair{"#wide=2", "wide=2: it takes one of 1"}}) {
        const auto parsed = ParseLink(text, ProgramOf(Circuit::Choke)->name);
        ASSERT_TRUE(std::holds_alternative<LinkFault>(parsed)) << text;
        EXPECT_NE(LinkFaultText(Lang::En, std::get<LinkFault>(parsed), ".").find(says), std::string::npos)
            << LinkFaultText(Lang::En, std::get<LinkFault>(parsed), ".");
    }
    // A window's message writes the range with its decimal sign, the link's value as written.
    const auto coarse = ParseLink("#wide=1&l1=10.5", ProgramOf(Circuit::Choke)->name);
    // The range is written with the comma that was passed in, while the value is quoted as it
    // appeared in the link.
    EXPECT_EQ(LinkFaultText(Lang::Ru, std::get<LinkFault>(coarse), ","),
              "Ссылка не открыта: l1=10.5: допустимо от 0,1 до 100 с шагом 0,1, 1 выше 10.");
}

// Each case is read for the capacitor program and must be refused with the expected reason, naming
// the expected part.
TEST(Links, RefusedWholeWithTheFirstBadPart)
{
    struct Case {
        std::string text;
        Msg why;
        std::string named;  // in the English message
    };
    // A task one character over TaskLimit trips the task limit rather than the limit on the whole
    // link.
    const std::string longTask = "task=" + std::string(TaskLimit + 1, 'a');
    // The 100000-character task is refused by the limit on the whole link, whose message names
    // 4096, not by the task limit.
    const Case cases[] = {
        {ChokePage + "#r1=2.5", Msg::LinkOtherProgram, std::string("for ") + ProgramOf(Circuit::Choke)->title},
        {"#r1=2.5&colour=red", Msg::LinkUnknownKey, "“colour”"},
        {"#rp=0.05", Msg::LinkUnknownKey, "“rp”"},  // the choke filter's, not this program's
        {"#r1=2.5&r1=3", Msg::LinkKeyTwice, "“r1”"},
        {"#r1=2.55", Msg::LinkBadValue, "r1=2.55: it takes 0.2 to 50 in steps of 0.1"},
        {"#r1=0.1", Msg::LinkBadValue, "r1=0.1"},  // below the slider's lower limit
        {"#rload=2000", Msg::LinkBadValue, "rload=2000"},
        {"#phase=ninety", Msg::LinkBadValue, "phase=ninety"},
        {"#c1=33", Msg::LinkBadValue, "one of 10000, 4700"},
        {"#imax=100", Msg::LinkBadValue, "imax=100"},
        {"#half-periods=0", Msg::LinkBadValue, "half-periods=0"},
        {"#lang=qaa", Msg::LinkBadValue, "lang=qaa"},  // kept for local use: no po file may have its name
        {"#hide=thd_percent,ripple", Msg::LinkBadValue, "hide=thd_percent,ripple"},
        {"#tol=0", Msg::LinkBadValue, "tol=0"},
        {"#sweep=l1,power_factor", Msg::LinkBadValue, "one of r1, phase, rload, c1"},  // the choke filter's
        {"#sweep=c1", Msg::LinkBadValue, "sweep=c1"},
        {"#sweep=c1,ripple", Msg::LinkBadValue, "one of uout_avg_V"},
        {"#task=100%25%zz", Msg::LinkBadEscape, "task=100%25%zz"},
        {"#task=%4", Msg::LinkBadEscape, "task=%4"},
        {"#task=a%01b", Msg::LinkTaskControl, "control"},
        {"#task=%C2%85", Msg::LinkTaskControl, "control"},
        {"#task=%FF%FE", Msg::LinkTaskControl, "UTF-8"},
        {"#" + longTask, Msg::LinkTaskLong, "500"},
        {"#task=" + std::string(100000, 'x'), Msg::LinkTooLong, "4096"},
    };
    // Because the links are read for the capacitor program, the choke page and the choke's own
    // keys are refused.
    for (const Case& c : cases) {
        const auto result = ParseLink(c.text, ProgramOf(Circuit::Capacitor)->name);
        const LinkFault* fault = std::get_if<LinkFault>(&result);
        // Only the first 80 characters are printed, so a failure on the long cases stays readable.
        ASSERT_NE(fault, nullptr) << c.text.substr(0, 80);
        EXPECT_EQ(fault->why, c.why) << c.text.substr(0, 80);
        const std::string message = LinkFaultText(Lang::En, *fault, ".");
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
        EXPECT_TRUE(message.starts_with("The link was not opened: ")) << message;
        EXPECT_LE(message.size(), 1000u);  // a hostile link is not echoed whole
        // The Russian message has its own prefix, with a comma as the decimal sign.
        EXPECT_TRUE(LinkFaultText(Lang::Ru, *fault, ",").starts_with("Ссылка не открыта: "));
    }
}

// The program is found from the page's file name in a bare name, a file address, or a web address.
TEST(Links, TheProgramFromTheFileName)
{
    for (const ProgramEntry& p : Programs) {
        const std::string name = p.name;
        EXPECT_EQ(ProgramIn(name + ".html#r1=1"), &p);
        EXPECT_EQ(ProgramIn("file:///home/t/lab/" + name + ".html#r1=1"), &p);
        // A query string between the file name and the '#' does not hide the name.
        EXPECT_EQ(ProgramIn("https://example.org/" + name + ".html?x=1#r1=1"), &p);
        // A program name after the '#' is not a page name, so no program is found.
        EXPECT_EQ(ProgramIn("https://example.org/lab.html#" + name), nullptr);
    }
    // A link with no page at all names no program.
    EXPECT_EQ(ProgramIn("#r1=1"), nullptr);
}
