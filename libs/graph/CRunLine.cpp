#include "libs/graph/CRunLine.h"

#include "libs/graph/GraphPaint.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The shortest vertical run written into the image, and the pixels at each of its ends
// stroked with the rest of the line, device pixels.
constexpr int kMinRun = 16;
constexpr int kRunEnd = 2;
// A line that goes this many points without a run written into the image is drawn up to
// there and goes on as a new line, which keeps the part in bounds.
constexpr std::size_t kMaxPart = 4096;
// Points a part has room for before it grows.
constexpr std::size_t kPartPoints = 1024;

} // namespace

CRunLine::CRunLine(const CPixelRuns& runs, bool caps)
    : m_runs(runs), m_stroke(m_runs), m_bCaps(caps) {}

void CRunLine::Draw(std::span<const CPoint> points, bool lineGoesOn) {
    if (points.empty()) {
        return;
    }
    QPoint from = graph::ToQPoint(points.front());
    if (m_part.empty()) {
        m_part.reserve(kPartPoints);
        m_part.push_back(from);
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPoint to = graph::ToQPoint(points[i]);
        const bool run = from.x() == to.x() && std::abs(to.y() - from.y()) >= kMinRun;
        if (!run || !CutAt(from, to)) {
            Extend(to);
        }
        from = to;
    }
    if (!lineGoesOn || m_part.size() >= kMaxPart) {
        const QPoint last = m_part.back();
        EndPart(true);
        m_part.clear();
        m_bLineStarts = true;
        if (lineGoesOn) {
            m_part.push_back(last);
        }
    }
    SettleJoin();
}

void CRunLine::Extend(QPoint to) {
    const std::size_t count = m_part.size();
    if (count >= 2) {
        QPoint& last = m_part[count - 1];
        const QPoint before = m_part[count - 2];
        const int step = last.x() - before.x();
        const int next = to.x() - last.x();
        if (to.y() == last.y() && last.y() == before.y() && step != 0 && next != 0 &&
            (step > 0) == (next > 0) && m_runs.InImage(before) && m_runs.InImage(to)) {
            last = to;
            return;
        }
    }
    m_part.push_back(to);
}

bool CRunLine::CutAt(QPoint from, QPoint to) {
    if (!m_runs.InImage(from) || !m_runs.InImage(to)) {
        return false;
    }
    const QPoint step(0, to.y() > from.y() ? kRunEnd : -kRunEnd);
    const QPoint head = from + step;
    if (m_part.size() >= 2 && m_part.front() == head) {
        if (m_part.size() > 2) {
            // The part would end where it starts, which the stroke takes for a closed
            // outline: the line goes on through this run instead.
            return false;
        }
        // The line turns back in this column: the part is the turning point and pixels of
        // the runs on either side of it, all of which the stroke sets.
        Write(from.x(), from.y(), from.y());
        m_bLineStarts = false;
    } else {
        m_part.push_back(head);
        EndPart(false);
    }
    Write(from.x(), std::min(from.y(), to.y()) + 1, std::max(from.y(), to.y()) - 1);
    m_part.assign({to - step, to});
    return true;
}

void CRunLine::Write(int x, int top, int bottom) {
    if (top > bottom) {
        return;
    }
    Written& last = m_written.front();
    const bool sameColumn = last.x == x && last.top <= last.bottom;
    if (sameColumn && top <= last.bottom + 1 && bottom >= last.top - 1) {
        // Only the rows not written yet.
        if (top < last.top) {
            m_runs.Write(x, top, last.top - 1);
        }
        if (bottom > last.bottom) {
            m_runs.Write(x, last.bottom + 1, bottom);
        }
        last.top = std::min(last.top, top);
        last.bottom = std::max(last.bottom, bottom);
        return;
    }
    m_runs.Write(x, top, bottom);
    if (!sameColumn) {
        m_written.back() = last;
        last = {x, top, bottom};
    } else if (bottom - top > last.bottom - last.top) {
        last = {x, top, bottom};
    }
}

bool CRunLine::IsWritten(int x, int top, int bottom) const {
    return std::any_of(m_written.begin(), m_written.end(), [&](const Written& w) {
        return w.x == x && w.top <= top && w.bottom >= bottom;
    });
}

void CRunLine::EndPart(bool lineEnds) {
    SettleJoin();
    const bool join = m_part.size() == 4 && m_part[0].x() == m_part[1].x() &&
                      m_part[2].x() == m_part[3].x() &&
                      std::abs(m_part[1].x() - m_part[2].x()) == 1;
    if (m_bLineStarts || lineEnds) {
        // The line's own ends keep the pen's caps.
        DrawPart(true);
    } else if (join) {
        std::copy(m_part.begin(), m_part.end(), m_join.begin());
        m_bJoin = true;
    } else {
        m_stroke.Polyline(m_part, false);
    }
    m_bLineStarts = false;
}

void CRunLine::DrawPart(bool lineEnd) {
    if (m_part.size() == 1) {
        m_runs.Set(m_part.front().x(), m_part.front().y());
        return;
    }
    m_stroke.Polyline(m_part, lineEnd && m_bCaps);
}

// The stroke of a part from the last pixels of a run in one column to the first of a run in
// the next sets pixels of those two columns only, at most a row beyond its points.
void CRunLine::SettleJoin() {
    if (!m_bJoin) {
        return;
    }
    m_bJoin = false;
    const auto [low, high] = std::minmax_element(m_join.begin(), m_join.end(),
                                                 [](QPoint a, QPoint b) { return a.y() < b.y(); });
    const int top = low->y() - 1;
    const int bottom = high->y() + 1;
    if (!IsWritten(m_join.front().x(), top, bottom) || !IsWritten(m_join.back().x(), top, bottom)) {
        m_stroke.Polyline(m_join, false);
    }
}
