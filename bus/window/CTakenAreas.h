// CTakenAreas: the rectangles already taken on one drawing (lines, texts) inside its
// area, to ask whether a new rectangle would meet any of them. They are kept in bands of
// pixel columns, so that a question looks only at what lies near it; a rectangle is kept
// as far as it lies inside the area.
//
// Units: pixels of the drawing. Any thread (one object per drawing).
#pragma once

#include <QRect>

#include <vector>

class CTakenAreas {
public:
    explicit CTakenAreas(const QRect& area);

    void Take(const QRect& rc);
    // Whether rc shares a pixel with a rectangle taken.
    bool Meets(const QRect& rc) const;

private:
    static constexpr int kBandShift = 5; // bands of 32 pixel columns

    // The bands that pixel columns left ... right fall in, cut to the area's.
    int FirstBand(int left) const;
    int LastBand(int right) const;

    QRect m_area;
    std::vector<std::vector<QRect>> m_bands;
};
