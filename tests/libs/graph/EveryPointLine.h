// A trace's line against the line through every one of its points: the rows each device
// column's points span, and the pixels where two pictures differ outside a column's band
// (from the highest to the lowest row of the points of the column and its two neighbours,
// one row more either way).
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRgb>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>
#include <vector>

class EveryPointLine {
public:
    explicit EveryPointLine(int width) : m_rows(static_cast<std::size_t>(width)) {}

    // The next point of the line through every point, device pixels.
    void Add(QPoint point) {
        m_lines.back().push_back(point);
        if (point.x() >= 0 && point.x() < static_cast<int>(m_rows.size())) {
            Rows& rows = m_rows[static_cast<std::size_t>(point.x())];
            rows.top = std::min(rows.top, point.y());
            rows.bottom = std::max(rows.bottom, point.y());
        }
    }
    // A gap: the line does not join the points on either side of it.
    void Break() {
        if (!m_lines.back().empty()) {
            m_lines.emplace_back();
        }
    }
    // Draws the line through every point, from gap to gap (a lone point as a point).
    void Draw(QPainter& painter) const {
        for (const std::vector<QPoint>& line : m_lines) {
            if (line.size() == 1) {
                painter.drawPoint(line.front());
            } else if (line.size() > 1) {
                painter.drawPolyline(line.data(), static_cast<int>(line.size()));
            }
        }
    }

    // The pixels where drawn and plain (32-bit pictures of one size) differ outside the band
    // of their column, the first of them described in where.
    int Stray(const QImage& drawn, const QImage& plain, std::string& where) const {
        int stray = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
            for (int x = 0; x < drawn.width(); ++x) {
                if (a[x] == b[x] || InBand(x, y)) {
                    continue;
                }
                if (stray++ == 0) {
                    where = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
                }
            }
        }
        return stray;
    }

private:
    struct Rows {
        int top = INT_MAX;
        int bottom = INT_MIN;
    };

    // Between the highest and the lowest row of the points of column x and its neighbours,
    // one row more either way.
    bool InBand(int x, int y) const {
        int top = INT_MAX;
        int bottom = INT_MIN;
        for (int column = std::max(x - 1, 0);
             column <= std::min(x + 1, static_cast<int>(m_rows.size()) - 1); ++column) {
            top = std::min(top, m_rows[static_cast<std::size_t>(column)].top);
            bottom = std::max(bottom, m_rows[static_cast<std::size_t>(column)].bottom);
        }
        return top != INT_MAX && y >= top - 1 && y <= bottom + 1;
    }

    std::vector<std::vector<QPoint>> m_lines = {{}};
    std::vector<Rows> m_rows;
};
