#include "libs/graph/CTracePainter.h"

#include "libs/graph/GraphPaint.h"

#include <QLine>
#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <array>

namespace {

// Points handed to the painter in one call.
constexpr std::size_t kChunk = 512;
// Points one column can add to the store.
constexpr std::size_t kColumnPoints = 4;
// A point this many pixels or more beyond an edge of the image lies where the stroke cuts a
// line away (it cuts a pixel beyond the edge, and two beyond the last pixel).
constexpr int kBeyondImage = 3;

} // namespace

CTracePainter::CTracePainter(QPainter& painter, std::vector<CPoint>& store, WFM_DISPLAY_STYLE style,
                             double scaleY, double offsetY)
    : m_painter(painter), m_store(store), m_style(style), m_dScaleY(scaleY), m_dOffsetY(offsetY) {
    if (m_store.size() < kMinStore) {
        m_store.resize(kMinStore);
    }
    if (m_style == WFM_DISPLAY_VECTORS) {
        if (const std::optional<CPixelRuns> runs = CPixelRuns::For(m_painter)) {
            m_line.emplace(*runs, m_painter.pen().capStyle() != Qt::FlatCap);
            m_rcKept =
                runs->Image().adjusted(-kBeyondImage, -kBeyondImage, kBeyondImage, kBeyondImage);
        }
    }
}

void CTracePainter::Add(long column, long y) {
    if (m_bColumnOpen && column == m_nColumnX) {
        m_nMinY = std::min(m_nMinY, y);
        m_nMaxY = std::max(m_nMaxY, y);
        m_nLastY = y;
        return;
    }
    CloseColumn();
    m_bColumnOpen = true;
    m_nColumnX = column;
    m_nFirstY = m_nMinY = m_nMaxY = m_nLastY = y;
}

void CTracePainter::AddColumn(long column, long first, long low, long high, long last) {
    const long lowest = std::min({first, low, high, last});
    const long highest = std::max({first, low, high, last});
    if (m_bColumnOpen && column == m_nColumnX) {
        m_nMinY = std::min(m_nMinY, lowest);
        m_nMaxY = std::max(m_nMaxY, highest);
        m_nLastY = last;
        return;
    }
    CloseColumn();
    m_bColumnOpen = true;
    m_nColumnX = column;
    m_nFirstY = first;
    m_nMinY = lowest;
    m_nMaxY = highest;
    m_nLastY = last;
}

void CTracePainter::Break() {
    CloseColumn();
    DrawStore(false);
}

void CTracePainter::Finish() {
    Break();
}

void CTracePainter::CloseColumn() {
    if (!m_bColumnOpen) {
        return;
    }
    m_bColumnOpen = false;
    if (m_nStored + kColumnPoints > m_store.size()) {
        DrawStore(true);
    }
    if (m_style == WFM_DISPLAY_DOTS) {
        Emit(m_nColumnX, Row(m_nMinY));
        Emit(m_nColumnX, Row(m_nMaxY));
        return;
    }
    if (GoesOnBeyond()) {
        return;
    }
    // The line enters the column at its first point, spans its lowest and highest and
    // leaves it at its last; repeated heights are left out.
    for (const long height : {m_nFirstY, m_nMinY, m_nMaxY, m_nLastY}) {
        const CPoint point(m_nColumnX, Row(height));
        if (m_nStored == 0 || m_store[m_nStored - 1] != point) {
            Emit(point.x, point.y);
        }
    }
}

long CTracePainter::Row(long height) const {
    return ToPixel(m_dScaleY * static_cast<double>(height) + m_dOffsetY);
}

// A point that goes on beyond the same edge of the image as the two before it takes the
// place of the last: the stroke cuts away the two segments whole, and the one that replaces
// them, which lies beyond that edge too; either way nothing is drawn and the stroke goes on
// as after a cut.
void CTracePainter::Emit(long x, long row) {
    const CPoint point(x, row);
    const unsigned beyond = m_line ? Beyond(point) : 0U;
    if ((m_nBeforeBeyond & m_nLastBeyond & beyond) != 0) {
        m_store[m_nStored - 1] = point;
        m_nLastBeyond = beyond;
        return;
    }
    m_store[m_nStored++] = point;
    m_nBeforeBeyond = m_nLastBeyond;
    m_nLastBeyond = beyond;
}

// A column whose rows all lie beyond the edge of the image that the line runs beyond: each of
// its points would take the place of the last one, so only its last point does (its rows
// lie between those of its lowest and highest heights).
bool CTracePainter::GoesOnBeyond() {
    const unsigned line = m_nBeforeBeyond & m_nLastBeyond;
    if (line == 0) {
        return false;
    }
    // The column's side first, which needs no row.
    if ((line & Beyond(CPoint(m_nColumnX, m_rcKept.top()))) == 0 &&
        (line & Beyond(CPoint(m_nColumnX, Row(m_nMinY))) &
         Beyond(CPoint(m_nColumnX, Row(m_nMaxY)))) == 0) {
        return false;
    }
    const CPoint last(m_nColumnX, Row(m_nLastY));
    m_store[m_nStored - 1] = last;
    m_nLastBeyond = Beyond(last);
    return true;
}

void CTracePainter::DrawStore(bool lineGoesOn) {
    if (m_nStored == 0) {
        return;
    }
    if (m_style == WFM_DISPLAY_DOTS) {
        DrawDots();
        m_nStored = 0;
        return;
    }
    if (m_line) {
        m_line->Draw({m_store.data(), m_nStored}, lineGoesOn);
    } else {
        DrawLine();
    }
    const CPoint last = m_store[m_nStored - 1];
    m_nStored = 0;
    m_nBeforeBeyond = 0;
    m_nLastBeyond = 0;
    if (lineGoesOn) {
        Emit(last.x, last.y);
    }
}

void CTracePainter::DrawLine() {
    std::array<QPoint, kChunk> chunk;
    if (m_nStored == 1) {
        m_painter.drawPoint(graph::ToQPoint(m_store[0]));
        return;
    }
    std::size_t first = 0;
    while (first + 1 < m_nStored) {
        const std::size_t count = std::min(kChunk, m_nStored - first);
        std::transform(m_store.begin() + first, m_store.begin() + first + count, chunk.begin(),
                       graph::ToQPoint);
        m_painter.drawPolyline(chunk.data(), static_cast<int>(count));
        first += count - 1;
    }
}

void CTracePainter::DrawDots() {
    std::array<QPoint, kChunk> dots;
    std::array<QLine, kChunk> lines;
    std::size_t dotCount = 0;
    std::size_t lineCount = 0;
    for (std::size_t i = 0; i + 1 < m_nStored; i += 2) {
        const QPoint low = graph::ToQPoint(m_store[i]);
        const QPoint high = graph::ToQPoint(m_store[i + 1]);
        if (low == high) {
            dots[dotCount++] = low;
        } else {
            lines[lineCount++] = QLine(low, high);
        }
        if (dotCount == kChunk) {
            m_painter.drawPoints(dots.data(), static_cast<int>(dotCount));
            dotCount = 0;
        }
        if (lineCount == kChunk) {
            m_painter.drawLines(lines.data(), static_cast<int>(lineCount));
            lineCount = 0;
        }
    }
    if (dotCount > 0) {
        m_painter.drawPoints(dots.data(), static_cast<int>(dotCount));
    }
    if (lineCount > 0) {
        m_painter.drawLines(lines.data(), static_cast<int>(lineCount));
    }
}
