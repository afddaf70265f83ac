// Where the rest screen's three controls stand on a primary display of cx by cy pixels: one row
// whose top lies 10 pixels above the middle, from 105 pixels left of the middle to 235 right of
// it (not centred). The one rule for every placement, worked out afresh from the display's size
// of the moment whenever a control paints (a change of display repaints every control).
#pragma once

struct RestControlPlace {
    int x;
    int y;
    int nWidth;
    int nHeight;
};

struct RestLayout {
    RestControlPlace label;   // "已经休息:", of which the box shows the first line alone
    RestControlPlace elapsed; // the elapsed display
    RestControlPlace button;  // the continue button
};

constexpr RestLayout LayOutRestScreen(int cx, int cy) {
    const int x = cx / 2;
    const int y = cy / 2 - 10;
    return {{x - 105, y, 50, 15}, {x - 50, y, 80, 15}, {x + 135, y, 100, 20}};
}
