// Small X and picture probes for the run script and the end-to-end test, on machines
// with only a virtual X server:
//   x-probe shot OUT.png [WINDOW_ID]          save a picture of a window (or the screen)
//   x-probe find IN.png RRGGBB X Y W H        print "x y" of a pixel of that colour on a
//                                             curve drawn 2 pixels wide, inside the box
//   x-probe same A.png B.png X Y W H          exit 0 when the box is alike in both, 1
//                                             when it differs
//   x-probe changed A.png B.png X Y W H       print "x y", the centre of what differs
//                                             between the two inside the box
//   x-probe close WINDOW_ID                   ask the window to close, as a window
//                                             manager's close button does
// For same and changed the box must lie wholly inside both pictures: one that does not,
// or a picture that cannot be read, is an error (a line on stderr, exit 2), never "alike".
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <X11/Xlib.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: x-probe shot OUT.png [WINDOW_ID] | find IN.png RRGGBB X Y W H | "
                 "same A.png B.png X Y W H | changed A.png B.png X Y W H | close WINDOW_ID\n");
    return 2;
}

unsigned long WindowId(const char* text)
{
    return std::strtoul(text, nullptr, 0);
}

QRect Box(char** argv)
{
    return {std::atoi(argv[0]), std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3])};
}

// A whole number and nothing else, as a box's edge.
std::optional<int> Whole(const char* text)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end || errno || v < INT_MIN / 4 || v > INT_MAX / 4)
        return std::nullopt;
    return static_cast<int>(v);
}

int Shot(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const WId window = argc == 4 ? WindowId(argv[3]) : 0;
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window);
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "x-probe: cannot save a picture of window %s to %s\n", argc == 4 ? argv[3] : "root",
                     argv[2]);
        return 1;
    }
    return 0;
}

// A pixel whose left, upper and upper-left neighbours share its colour: the point of the
// one-pixel path a 2 x 2 brush was swept along.
int Find(char** argv)
{
    const QImage image(QString::fromLocal8Bit(argv[2]));
    const QRgb colour = 0xff000000u | static_cast<QRgb>(std::strtoul(argv[3], nullptr, 16));
    const QRect box = Box(argv + 4) & image.rect().adjusted(1, 1, 0, 0);
    const auto is = [&](int x, int y) { return image.pixel(x, y) == colour; };
    for (int x = box.left(); x <= box.right(); ++x)
        for (int y = box.top(); y <= box.bottom(); ++y)
            if (is(x, y) && is(x - 1, y) && is(x, y - 1) && is(x - 1, y - 1)) {
                std::printf("%d %d\n", x, y);
                return 0;
            }
    std::fprintf(stderr, "x-probe: no #%s curve in the box\n", argv[3]);
    return 1;
}

// The box of each of two pictures, or nothing, with a line on stderr, when either cannot
// be read or the box is not a box wholly inside both: outside, QImage::copy fills with
// zeros, and two pictures would look alike there whatever they show.
std::optional<std::pair<QImage, QImage>> Boxes(char** argv)
{
    const std::optional<int> x = Whole(argv[4]), y = Whole(argv[5]), w = Whole(argv[6]), h = Whole(argv[7]);
    if (!x || !y || !w || !h || *w <= 0 || *h <= 0) {
        std::fprintf(stderr, "x-probe: the box must be X Y W H, whole numbers with W and H above 0; got %s %s %s %s\n",
                     argv[4], argv[5], argv[6], argv[7]);
        return std::nullopt;
    }
    const QRect box(*x, *y, *w, *h);
    std::pair<QImage, QImage> pictures;
    for (const int k : {2, 3}) {
        QImage& picture = k == 2 ? pictures.first : pictures.second;
        picture = QImage(QString::fromLocal8Bit(argv[k]));
        if (picture.isNull()) {
            std::fprintf(stderr, "x-probe: cannot read the picture %s\n", argv[k]);
            return std::nullopt;
        }
        if (!picture.rect().contains(box)) {
            std::fprintf(stderr, "x-probe: the box %d %d %d %d lies outside %s, which is %d x %d\n", box.x(), box.y(),
                         box.width(), box.height(), argv[k], picture.width(), picture.height());
            return std::nullopt;
        }
    }
    return std::pair{pictures.first.copy(box), pictures.second.copy(box)};
}

int Same(char** argv)
{
    const auto boxes = Boxes(argv);
    if (!boxes)
        return 2;
    return boxes->first == boxes->second ? 0 : 1;
}

int Changed(char** argv)
{
    const auto boxes = Boxes(argv);
    if (!boxes)
        return 2;
    const auto& [a, b] = *boxes;
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    if (changed.isNull()) {
        std::fprintf(stderr, "x-probe: nothing changed in the box\n");
        return 1;
    }
    const QPoint centre = Box(argv + 4).topLeft() + changed.center();
    std::printf("%d %d\n", centre.x(), centre.y());
    return 0;
}

int Close(char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x-probe: no X display\n");
        return 1;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = WindowId(argv[2]);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* verb = argc > 1 ? argv[1] : "";
    if (!std::strcmp(verb, "shot") && (argc == 3 || argc == 4))
        return Shot(argc, argv);
    if (!std::strcmp(verb, "find") && argc == 8)
        return Find(argv);
    if (!std::strcmp(verb, "same") && argc == 8)
        return Same(argv);
    if (!std::strcmp(verb, "changed") && argc == 8)
        return Changed(argv);
    if (!std::strcmp(verb, "close") && argc == 3)
        return Close(argv);
    return Usage();
}
