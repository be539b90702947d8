#pragma once

// Window pixels as plain values: where a control stands and how big it is.

#include <algorithm>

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
    constexpr int right() const { return x + width - 1; }
    constexpr int bottom() const { return y + height - 1; }
    constexpr bool contains(int px, int py) const { return px >= x && px <= right() && py >= y && py <= bottom(); }
    friend bool operator==(Rect, Rect) = default;
};

// Along one axis: `at`, moved as little as keeps [at, at + length) within [first, first +
// room); `first` where the length is more than the room.
constexpr int FitAlong(int at, int first, int room, int length)
{
    const int last = first + room - length;  // the furthest start that still fits
    return at > last ? (last < first ? first : last) : (at < first ? first : at);
}

// Where a window's frame of `frame` size goes on a screen's available area: at `designed`
// wherever the whole frame fits there, else the nearest place where it does; a frame larger
// than the area keeps its top-left corner on it.
constexpr Point FittedOrigin(const Rect& available, Size frame, Point designed)
{
    return {FitAlong(designed.x, available.x, available.width, frame.width),
            FitAlong(designed.y, available.y, available.height, frame.height)};
}

// Where a tool window's frame goes beside the main window's frame `main` on a screen's
// available area, `wanted` the frame's size with everything in it shown and `least` the
// smallest it may be (its table or chart scrolling or shrinking): where it covers the least
// of the main window. Beside it whole, right or else left, where the screen has room; else
// beside it on the side with more room, narrowed to that room, down to `least`; else whole
// below or above it; else `least` wide against the screen's edge on the side with more room.
// Level with the main window's top as far as the screen allows; never taller than the screen.
constexpr Rect ToolWindowPlace(const Rect& available, const Rect& main, Size wanted, Size least)
{
    const int height = std::max(least.height, std::min(wanted.height, available.height));
    const int y = FitAlong(main.y, available.y, available.height, height);
    const int right = available.right() - main.right(), left = main.x - available.x;
    if (wanted.width <= right)
        return {main.right() + 1, y, wanted.width, height};
    if (wanted.width <= left)
        return {main.x - wanted.width, y, wanted.width, height};
    if (least.width <= std::max(right, left))
        return right >= left ? Rect{main.right() + 1, y, right, height} : Rect{available.x, y, left, height};
    const int width = std::max(least.width, std::min(wanted.width, available.width));
    const int x = FitAlong(main.x, available.x, available.width, width);
    if (wanted.height <= available.bottom() - main.bottom())
        return {x, main.bottom() + 1, width, wanted.height};
    if (wanted.height <= main.y - available.y)
        return {x, main.y - wanted.height, width, wanted.height};
    const int narrow = std::min(least.width, available.width);
    return {right >= left ? available.right() + 1 - narrow : available.x, y, narrow, height};
}
