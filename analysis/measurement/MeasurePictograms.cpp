#include "analysis/measurement/MeasurePictograms.h"

#include <QPainter>
#include <QPolygon>

#include <array>

namespace {

// The trace every pictogram shows: a pulse with sloped edges, in pixels of the picture.
const QPolygon kPulse(std::initializer_list<QPoint>{
    {2, 15}, {12, 15}, {16, 3}, {30, 3}, {34, 15}, {44, 15}, {48, 3}, {52, 3}});

// What marks an item: a horizontal span (time), a vertical span (level) or a line.
enum class Mark { Time, Level, Line };

struct Pictogram {
    Mark mark;
    int a;  // time: x from, level: y from, line: y
    int b;  // time: x to, level: y to
    int at; // time: y of the span, level: x of the span
};

// Items 0..24 in the window's order.
constexpr std::array<Pictogram, 25> kPictograms = {{
    {Mark::Time, 12, 44, 9},  // frequency
    {Mark::Time, 12, 44, 9},  // period
    {Mark::Line, 9, 0, 0},    // average
    {Mark::Level, 3, 15, 24}, // peak to peak
    {Mark::Line, 7, 0, 0},    // rms
    {Mark::Line, 15, 0, 0},   // minimum
    {Mark::Line, 3, 0, 0},    // maximum
    {Mark::Time, 12, 16, 1},  // rise time
    {Mark::Time, 30, 34, 1},  // fall time
    {Mark::Time, 14, 32, 9},  // positive width
    {Mark::Time, 32, 46, 9},  // negative width
    {Mark::Time, 14, 32, 1},  // positive duty
    {Mark::Time, 32, 46, 1},  // negative duty
    {Mark::Level, 3, 15, 40}, // amplitude
    {Mark::Line, 3, 0, 0},    // top
    {Mark::Line, 15, 0, 0},   // base
    {Mark::Level, 1, 3, 24},  // overshoot
    {Mark::Level, 15, 17, 8}, // preshoot
    {Mark::Time, 16, 30, 1},  // time at top
    {Mark::Time, 34, 44, 16}, // time at base
    {Mark::Time, 12, 16, 9},  // rise width
    {Mark::Time, 30, 34, 9},  // fall width
    {Mark::Line, 9, 0, 0},    // cycle mean
    {Mark::Line, 7, 0, 0},    // cycle rms
    {Mark::Level, 3, 15, 14}, // slew rate
}};

} // namespace

QImage MeasurePictogram(int item) {
    QImage image(kPictogramWidth, kPictogramHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (item < 0 || item >= static_cast<int>(kPictograms.size())) {
        return image;
    }
    QPainter painter(&image);
    painter.setPen(QPen(Qt::darkBlue, 1));
    painter.drawPolyline(kPulse);
    const Pictogram& p = kPictograms[static_cast<std::size_t>(item)];
    painter.setPen(QPen(Qt::red, 1));
    switch (p.mark) {
    case Mark::Time:
        painter.drawLine(p.a, p.at, p.b, p.at);
        painter.drawLine(p.a, p.at - 1, p.a, p.at + 1);
        painter.drawLine(p.b, p.at - 1, p.b, p.at + 1);
        break;
    case Mark::Level:
        painter.drawLine(p.at, p.a, p.at, p.b);
        painter.drawLine(p.at - 1, p.a, p.at + 1, p.a);
        painter.drawLine(p.at - 1, p.b, p.at + 1, p.b);
        break;
    case Mark::Line:
        painter.drawLine(1, p.a, kPictogramWidth - 2, p.a);
        break;
    }
    return image;
}
