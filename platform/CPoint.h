// CPoint: a point in window or logical coordinates, as the MFC point class holds it.
// Plain data; any thread.
#pragma once

struct CPoint {
    long x = 0;
    long y = 0;

    CPoint() = default;
    CPoint(long px, long py) : x(px), y(py) {}

    CPoint& operator+=(const CPoint& other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    CPoint& operator-=(const CPoint& other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    friend CPoint operator+(CPoint a, const CPoint& b) { return a += b; }
    friend CPoint operator-(CPoint a, const CPoint& b) { return a -= b; }
    friend bool operator==(const CPoint&, const CPoint&) = default;
};
