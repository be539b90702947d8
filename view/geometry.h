#pragma once

// Window pixels as plain values: where a control stands and how big it is.

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(Point, Point) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(Size, Size) = default;
};

// A box by its top-left corner and size; right and bottom are its last pixels.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int right() const { return x + width - 1; }
    int bottom() const { return y + height - 1; }
    bool contains(int px, int py) const { return px >= x && px <= right() && py >= y && py <= bottom(); }
    friend bool operator==(Rect, Rect) = default;
};

// Where a window's frame of `frame` size goes on a screen's available area: at `designed`
// wherever the whole frame fits there, else the nearest place where it does; a frame larger
// than the area keeps its top-left corner on it.
constexpr Point FittedOrigin(const Rect& available, Size frame, Point designed)
{
    const auto fit = [](int at, int first, int room, int length) {
        const int last = first + room - length;  // the furthest start that still fits
        return at > last ? (last < first ? first : last) : (at < first ? first : at);
    };
    return {fit(designed.x, available.x, available.width, frame.width),
            fit(designed.y, available.y, available.height, frame.height)};
}
