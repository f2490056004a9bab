/*
 * Plots the record's two channels into an image and moves two cursor lines over it by mouse or by
 * message. A press sets one cursor's selection flag, moves then drag that cursor, and a release
 * clears the flag. Dragged and typed positions meet in PlaceCursor, which writes position and
 * sample index to the record. A position is held twice: paintEvent draws the record's copy, Hits
 * tests the Cursor object's copy, so code that moves one has to bring the other along.
 */
#include "bus/window/CInputView.h"

#include "bus/BusMessages.h"
#include "bus/window/BusPaneDrawing.h"
#include "link/LinkMessages.h"
#include "platform/NumberText.h"
#include "platform/qt/CWindowRegistry.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr QColor kGridColor(93, 93, 93);
// In a pane 200 pixels high a unit is half a pixel, so the bases 100 and 300 lie at 50 and 150.
constexpr int kUnits = 400; // vertical units over the pane's height
constexpr int kCh1Base = 100;
constexpr int kCh2Base = 300;

} // namespace

CInputView::CInputView(int length, QWidget* parent)
    : QWidget(parent), CMessageWindow(this), m_data(length) {
    for (auto& cursor : m_pCursor) {
        const CPoint at(1, 0);
        // The rectangle runs from 1 to 0, a width of -1, so Hits finds no pixel and the cursors
        // cannot be grabbed before OnInitialUpdate gives them their width.
        cursor = std::make_unique<Cursor>(at, at, 0.0, 0.0, 0.0, CRect(at.x, at.y, 0, 0), 0,
                                          RGB(0, 255, 0));
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

CInputView::~CInputView() = default;

void CInputView::SetTargets(HWND analyseView, HWND setupDlg, HWND busView) {
    m_hAnalyseView = analyseView;
    m_hSetupDlg = setupDlg;
    m_hBusView = busView;
}

void CInputView::Send(HWND target, unsigned int message, std::uintptr_t wParam,
                      std::intptr_t lParam) {
    if (target != nullptr) {
        CWindowRegistry::Instance().Send(target, message, wParam, lParam);
    }
}

void CInputView::SetDataLength(int n) {
    Send(m_hAnalyseView, WM_BUS_NEWDATA, 0, 0);
    m_data.SetDataLength(n);
}

void CInputView::OnInitialUpdate() {
    m_fGridDx = static_cast<float>(width()) / 10.0F;
    m_fGridDy = static_cast<float>(height()) / 4.0F;
    for (int i = 0; i < 2; ++i) {
        const CPoint at = m_data.m_ptCursor[i];
        m_pCursor[i]->set_curclr(kCursorColor);
        // Hits takes the place from get_curpt and the width alone from here, so the rectangle need
        // not follow later moves.
        m_pCursor[i]->set_currect(CRect(at.x, at.y, at.x + kCursorWidth, height()));
    }
    Redraw();
}

void CInputView::TakeRecordCursors() {
    for (int i = 0; i < 2; ++i) {
        m_pCursor[i]->set_curpt(m_data.m_ptCursor[i]);
    }
    update();
}

void CInputView::DrawInputs(QPainter& painter, const QRect& rc) const {
    painter.fillRect(rc, ToQColor(m_data.m_crBack));
    DrawPaneGrid(painter, rc, 4, 10, false, kGridColor);
    const int length = m_data.Length();
    if (length <= 0) {
        return;
    }
    tagPaneMapping map;
    map.ox = rc.left();
    map.oy = rc.top();
    // 800 pixels over 3,200 samples give 0.25 pixel per sample, four samples to a column; the
    // return above keeps a length of 0 out of the division.
    map.xs = static_cast<float>(rc.width()) / static_cast<float>(length);
    map.ys = static_cast<float>(rc.height()) / static_cast<float>(kUnits);
    map.clip = rc;
    DrawRawTrace(painter, m_data.Samples(0), length, kCh1Base, map, ToQColor(m_data.m_crCH1));
    DrawRawTrace(painter, m_data.Samples(1), length, kCh2Base, map, ToQColor(m_data.m_crCH2));
}

void CInputView::Redraw() {
    const QRect rc = rect();
    if (m_backBuffer.size() != rc.size()) {
        // An image of size 0 cannot be painted on, hence at least one pixel each way.
        m_backBuffer = QImage(rc.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    }
    QPainter painter(&m_backBuffer);
    DrawInputs(painter, rc);
    update();
}

void CInputView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_backBuffer);
    painter.setPen(QPen(ToQColor(kCursorColor), 1));
    // The lines lie over the copied picture and not in the buffer, so a moved cursor leaves no
    // trace in it.
    for (const CPoint& at : m_data.m_ptCursor) {
        painter.drawLine(static_cast<int>(at.x), 0, static_cast<int>(at.x), height());
    }
}

void CInputView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Redraw();
}

float CInputView::XScale() const {
    const int length = m_data.Length();
    return length > 0 ? static_cast<float>(width()) / static_cast<float>(length) : 0.0F;
}

bool CInputView::Hits(int cursor, int x) const {
    const CPoint at = m_pCursor[cursor]->get_curpt();
    // Both ends count: a cursor at 40 with width 1 is hit at 40 and 41.
    return x >= at.x && at.x + m_pCursor[cursor]->get_currect().Width() >= x;
}

void CInputView::mousePressEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    if (event->button() == Qt::LeftButton) {
        for (int i = 0; i < 2; ++i) {
            // Where both lines are hit, cursor 0 wins; clearing the other flag keeps at most one
            // cursor held.
            if (Hits(i, x)) {
                setCursor(Qt::SizeHorCursor);
                m_pCursor[i]->set_selflag(1);
                m_pCursor[1 - i]->set_selflag(0);
                break;
            }
        }
    }
    QWidget::mousePressEvent(event);
}

void CInputView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_pCursor[0]->get_selflag() != 0) {
        m_pCursor[0]->set_selflag(0);
    } else if (m_pCursor[1]->get_selflag() != 0) {
        m_pCursor[1]->set_selflag(0);
    }
    QWidget::mouseReleaseEvent(event);
}

void CInputView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const bool over = Hits(0, point.x()) || Hits(1, point.x());
    const bool held = m_pCursor[0]->get_selflag() != 0 || m_pCursor[1]->get_selflag() != 0;
    setCursor(over || held ? Qt::SizeHorCursor : Qt::ArrowCursor);
    for (int i = 0; i < 2; ++i) {
        if (m_pCursor[i]->get_selflag() != 0) {
            // Comes first because PlaceCursor, when dragging, reads the time from the cursor
            // object and leaves its position alone.
            m_pCursor[i]->MoveCursor(CPoint(point.x(), point.y()), m_data.m_fTimeBase, m_fGridDx);
            PlaceCursor(i, point.x(), true);
        }
    }
    QWidget::mouseMoveEvent(event);
}

void CInputView::PlaceCursor(int cursor, int x, bool dragged) {
    const float xScale = XScale();
    const int index = m_data.IndexAt(x, xScale);
    const bool reachesEnd = m_data.ReachesEnd(x, xScale);
    // At the record's end cursor 2 is drawn two pixels to the left, x = 799 as 797, while its
    // index still comes from 799.
    m_data.m_ptCursor[cursor] = CPoint(cursor == 1 && reachesEnd ? x - 2 : x, 0);
    m_data.m_nCursorIndex[cursor] = index;
    update();
    if (cursor == 0) {
        Send(m_hAnalyseView, WM_ANALYSE_SETSTART, static_cast<std::uintptr_t>(index), 0);
    } else {
        // The end sent is the sample before the cursor, 800 giving 799; 0 stays 0, since -1 would
        // wrap in the unsigned parameter.
        const int end = index - 1 < 0 ? index : index - 1;
        Send(m_hAnalyseView, WM_ANALYSE_SETEND, static_cast<std::uintptr_t>(end), 0);
    }
    // A typed time has not moved the cursor object yet, so it takes the new place here, and no
    // time goes back out.
    if (!dragged) {
        m_pCursor[cursor]->set_curpt(m_data.m_ptCursor[cursor]);
        return;
    }
    CString time;
    time.Format("%0.3f", m_pCursor[cursor]->get_timevalue());
    // The receivers get the address of a local string, good only until this method returns; one
    // that needs the text later has to copy it.
    const auto text = reinterpret_cast<std::intptr_t>(&time);
    Send(m_hSetupDlg, cursor == 0 ? WM_BUS_CURSOR1TIME : WM_BUS_CURSOR2TIME, 0, text);
    Send(m_hBusView, cursor == 0 ? WM_BUS_SETRULERSTART : WM_BUS_SETRULEREND, 0, text);
}

void CInputView::SetColor(COLORREF colour, const CString& name) {
    if (name == "CH1") {
        m_data.m_crCH1 = colour;
    } else if (name == "CH2") {
        m_data.m_crCH2 = colour;
    } else if (name == "BACK") {
        m_data.m_crBack = colour;
    } else {
        return;
    }
    Redraw();
}

bool CInputView::event(QEvent* event) {
    return DispatchWindowMessage(event) || QWidget::event(event);
}

void CInputView::OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
    // The messages handled below carry a string's address in lParam; with a null one they change
    // nothing.
    const auto* text = reinterpret_cast<const CString*>(lParam);
    switch (message) {
    case WM_BUS_SETCURSOR1:
    case WM_BUS_SETCURSOR2:
        if (text != nullptr) {
            PlaceCursor(message == WM_BUS_SETCURSOR1 ? 0 : 1,
                        m_data.XOfTime(AtofC(text->GetString()), m_fGridDx), false);
        }
        break;
    case WM_INPUT_SETCOLOR:
        if (text != nullptr) {
            SetColor(static_cast<COLORREF>(wParam), *text);
        }
        break;
    default:
        break;
    }
}
