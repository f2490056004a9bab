// The two plot panes of the arithmetic dialog: CMyView draws the two selected inputs of the
// dialog's snapshot on one common scale, COutputView computes the result and draws it
// scaled to the pane's height. Each draws into a bitmap of its size at creation (white,
// with a grid of 4 rows and 10 columns) and copies it to the screen when painted; the
// axis texts are the dialog's. The panes are never resized.
//
// User-interface thread only. The panes read the dialog's snapshot without a lock: the
// dialog fills it on the same thread.
#pragma once

#include "analysis/arithmetic/ArithmeticTraces.h"
#include "analysis/arithmetic/CArithmeticComputation.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <vector>

class CArithmeticDlg;
class QPaintEvent;
class QPainter;

// The colours of the panes.
inline const QColor kPaneGridColor(143, 143, 143);
inline const QColor kInput1Color(255, 0, 0);
inline const QColor kInput2Color(0, 0, 255);
inline const QColor kOutputColor(0, 189, 0);

// Draws a trace's segments with a one-pixel pen: the same pixels as a line for each
// segment, a vertical one filled as a one-pixel-wide rectangle, which skips the line
// drawing's work for each pixel.
void DrawTraceSegments(QPainter& painter, const std::vector<TraceSegment>& segments,
                       const QColor& color);

// A pane's bitmap and its copy to the screen.
class CArithmeticPane : public QWidget {
public:
    CArithmeticPane(CArithmeticDlg& dlg, QSize size, QWidget* parent);

    // The pane's picture as it stands.
    const QImage& Bitmap() const { return m_bitmap; }

protected:
    // White background and the grid.
    void DrawGrid();
    void paintEvent(QPaintEvent* event) override;

    CArithmeticDlg& m_dlg;
    QImage m_bitmap;
};

class CMyView : public CArithmeticPane {
public:
    using CArithmeticPane::CArithmeticPane;
    // Draws input 1 (red) and input 2 (blue, over it) of the present snapshot.
    void OnRedrawInputs();
};

class COutputView : public CArithmeticPane {
public:
    // A divide marker is drawn up to this many pixels above the top edge.
    static constexpr int kMarkerSpike = 10;

    using CArithmeticPane::CArithmeticPane;
    // Computes the result of the present snapshot and selections, reports the full scale
    // to the dialog and draws the result (green).
    void OnRedrawOutput();
    const CArithmeticComputation& Result() const { return m_computation; }

private:
    CArithmeticComputation m_computation;
};
