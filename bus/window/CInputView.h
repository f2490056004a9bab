// CInputView: the bus window's input pane. It draws the raw CH1 and CH2 record over its
// whole width (CH1 about one quarter, CH2 about three quarters down) on a grid of 4 rows
// and 10 columns, and carries two vertical cursors that mark the analysis window: cursor
// 1 its start, cursor 2 its end. Dragging a cursor sends the analyse pane the sample
// index under it and the setup panel and the bus view its time; typed times arrive as
// WM_BUS_SETCURSOR1/2 and move the cursors.
//
// The traces are plotted into a back buffer once per record, colour or size change, only
// over the visible columns; a cursor move repaints the buffer and the two cursor lines.
// Each trace sets the pixels of a one-pixel line from each sample to the next through
// every sample, the last sample included (DrawRawTrace); one drawPolyline through the same
// points would differ from it in pixels next to the line's own (TraceColumns.h says how).
// The plain design strokes one polyline through every sample; this draws the pixel
// columns instead, in work per visible column rather than per sample (a record of 640,000
// samples a channel plots in under a millisecond, a polyline through it takes tens).
//
// Behaviour chosen where the plain design disables the cursors: each cursor's grab area
// is its own line, kCursorWidth pixels wide at its position, wherever the initial update
// finds it. (With a right edge of 1, a cursor that a .bus file or a workspace puts right
// of x = 1 gets an area of negative width and can never be dragged again.)
//
// Departure: a cursor's sample index is taken with the pixels per sample of the record the
// pane holds (its width over the record's length, XScale), where the plain design keeps the
// scale of the last redraw. A record is taken before it is drawn: in the plain design the
// panel re-sends the start and stop times for a new time per division before the redraw,
// and here the window draws a record in a later turn of the event loop, so a cursor placed
// in between took the old record's scale. After a change to records twice as long at twice
// the time per division, a stop time at a quarter of the span then ended the decoding near
// sample 400 of 3,200 instead of 800; a stop time typed at the end of a 16,000-sample
// record just taken ended it at the old 3,200-sample record's end.
//
// Threads: the user-interface thread. The receive thread only reads the record's count
// (CBusInputData::Length, an atomic, through the bus view's SampleCount) under g_csLock.
#pragma once

#include "bus/window/CBusInputData.h"
#include "libs/cursor/Cursor.h"
#include "platform/qt/CMessageWindow.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QPainter;

class CInputView : public QWidget, public CMessageWindow {
public:
    // The cursor lines' colour and width in pixels.
    static constexpr COLORREF kCursorColor = RGB(0, 255, 64);
    static constexpr int kCursorWidth = 1;

    // Buffers for length samples per channel.
    CInputView(int length, QWidget* parent);
    ~CInputView() override;

    CBusInputData& Data() { return m_data; }
    const CBusInputData& Data() const { return m_data; }
    // The windows the pane talks to (null handles are not sent to).
    void SetTargets(HWND analyseView, HWND setupDlg, HWND busView);

    // Tells the analyse pane to forget its traces, then sizes the buffers for n samples.
    void SetDataLength(int n);
    // Takes the pane's present size: grid spacing and the cursors' grab rectangles.
    void OnInitialUpdate();
    // The cursor objects take the cursor positions of the record (after a file was read).
    void TakeRecordCursors();
    // Re-plots the traces and repaints.
    void Redraw();
    // Draws grid and traces of the record into rc of any painter.
    void DrawInputs(QPainter& painter, const QRect& rc) const;

    float GridDx() const { return m_fGridDx; }
    const Cursor& CursorOf(int cursor) const { return *m_pCursor[cursor]; }

protected:
    bool event(QEvent* event) override;
    void OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                         std::intptr_t lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool Hits(int cursor, int x) const;
    // Pixels per sample of the record held: the pane's width over its length (0 without
    // samples). Taken when a cursor moves, so that a cursor placed after a record of a new
    // length was taken and before it was drawn gets that record's index.
    float XScale() const;
    // Moves cursor 0 or 1 to pixel x and sends the analyse pane its index; dragged also
    // sends its time to the setup panel and the bus view.
    void PlaceCursor(int cursor, int x, bool dragged);
    void SetColor(COLORREF colour, const CString& name);
    void Send(HWND target, unsigned int message, std::uintptr_t wParam, std::intptr_t lParam);

    CBusInputData m_data;
    std::unique_ptr<Cursor> m_pCursor[2];
    HWND m_hAnalyseView = nullptr;
    HWND m_hSetupDlg = nullptr;
    HWND m_hBusView = nullptr;
    float m_fGridDx = 0.0F; // pixels per division, 10 divisions across
    float m_fGridDy = 0.0F;
    QImage m_backBuffer;
};
