// Where the windows open on the screens they meet.
#include <gtest/gtest.h>

#include "view/geometry.h"

namespace {

// The window stays where it was designed to open wherever its frame fits the screen, and
// moves only as far as it must where it does not.
TEST(FittedOrigin, DesignedPlaceWhereItFitsElseTheNearest)
{
    const struct {
        Rect available;
        Size frame;
        Point expected;
    } cases[] = {
        {{0, 0, 1024, 768}, {685, 510}, {187, 168}},     // fits: the designed place
        {{0, 0, 1093, 614}, {685, 510}, {187, 104}},     // 1366 x 768 at 1.25: up to the bottom
        {{0, 0, 800, 600}, {685, 510}, {115, 90}},       // narrower and lower
        {{0, 0, 600, 400}, {685, 510}, {0, 0}},          // larger than the screen: its corner on it
        {{0, 32, 1024, 736}, {685, 510}, {187, 168}},    // a panel above that leaves room
        {{200, 250, 1024, 768}, {685, 510}, {200, 250}}, // the area starts beyond the place
        {{1920, 0, 1280, 1024}, {685, 510}, {1920, 168}},  // a second screen to the right
        {{0, 0, 872, 678}, {685, 510}, {187, 168}},      // exactly fits
        {{0, 0, 871, 677}, {685, 510}, {186, 167}},      // a pixel short each way
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedOrigin(c.available, c.frame, {187, 168}), c.expected)
            << c.available.x << "," << c.available.y << " " << c.available.width << "x" << c.available.height;
}

// A tool window covers the least of the main window it can: beside it whole where the screen
// has room, else narrowed on the side with more room, else whole below or above, else as
// narrow as it goes. The main window at its designed place, at the screen's left and right,
// and centred, on a laptop's 1366 x 768 and a 1920 x 1080 screen.
TEST(ToolWindowPlace, CoversTheLeastOfTheMainWindow)
{
    constexpr Size Panel{640, 460}, Least{330, 200};
    const struct {
        const char* what;
        Rect available, main;
        Size wanted, least;
        Rect expected;
    } cases[] = {
        {"1366: designed place, narrowed to the right's room", {0, 0, 1366, 740}, {187, 168, 685, 510}, Panel, Least,
         {872, 168, 494, 460}},
        {"1366: window at the left, whole to its right", {0, 0, 1366, 740}, {0, 0, 685, 510}, Panel, Least,
         {685, 0, 640, 460}},
        {"1366: window at the right, whole to its left", {0, 0, 1366, 740}, {681, 168, 685, 510}, Panel, Least,
         {41, 168, 640, 460}},
        {"1366: window centred, narrowed on the side with more room", {0, 0, 1366, 740}, {340, 115, 685, 510}, Panel,
         Least, {1025, 115, 341, 460}},
        {"1366: window centred, a panel narrower than either room", {0, 0, 1366, 740}, {340, 115, 685, 510},
         {300, 400}, {200, 200}, {1025, 115, 300, 400}},
        {"1920: designed place, whole to the right", {0, 0, 1920, 1050}, {187, 168, 685, 510}, Panel, Least,
         {872, 168, 640, 460}},
        {"1920: window centred, narrowed to the right", {0, 0, 1920, 1050}, {617, 270, 685, 510}, Panel, Least,
         {1302, 270, 618, 460}},
        {"1920: window at the right, whole to its left", {0, 0, 1920, 1050}, {1235, 0, 685, 510}, Panel, Least,
         {595, 0, 640, 460}},
        {"raised to stay on the screen", {0, 0, 1920, 1080}, {100, 800, 685, 510}, {500, 450}, Least,
         {785, 630, 500, 450}},
        {"a second screen", {1920, 0, 1280, 1024}, {2000, 100, 685, 510}, {500, 450}, Least, {2685, 100, 500, 450}},
        {"a wide window: below it", {0, 0, 1366, 768}, {0, 0, 1366, 400}, {500, 300}, {330, 200}, {0, 400, 500, 300}},
        {"a wide window low on the screen: above it", {0, 0, 1366, 768}, {0, 360, 1366, 400}, {500, 300}, {330, 200},
         {0, 60, 500, 300}},
        {"no room anywhere: as narrow as it goes on the side with more room", {0, 0, 1024, 768}, {187, 168, 685, 510},
         {480, 420}, {300, 200}, {0, 168, 300, 420}},
        {"taller than the screen: as tall as the screen", {0, 0, 1920, 1050}, {187, 168, 685, 510}, {640, 1400}, Least,
         {872, 0, 640, 1050}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect place = ToolWindowPlace(c.available, c.main, c.wanted, c.least);
        EXPECT_EQ(place, c.expected) << place.x << "," << place.y << " " << place.width << "x" << place.height;
        // Wherever it goes, wholly on the screen and never narrower than it may be.
        EXPECT_GE(place.x, c.available.x);
        EXPECT_LE(place.right(), c.available.right());
        EXPECT_GE(place.y, c.available.y);
        EXPECT_LE(place.bottom(), c.available.bottom());
        EXPECT_GE(place.width, c.least.width);
    }
}

}  // namespace
