// CArithmeticPrinter: the arithmetic window's printed page, one page in the printer's own
// pixels: a box with the two inputs and a box with the output, each with its grid, its
// vertical axis and its time axis; three lines with the inputs and the operation; the
// print header with "Page: 1" (10 points); and the two captions. Where the parts go:
// LayOutArithmeticPage. Inputs that leave the box are held on its edge; divide markers
// are spikes to the output box's top edge. When the output full scale is 0 the output box
// shows its grid alone.
//
// Black and white by default (every line black); in colour the grid is grey, the inputs
// red and blue, the output dark green.
//
// The page reads the dialog as it is when the page is drawn, with the scales and time base
// noted when the job began. User-interface thread only.
#pragma once

#include "analysis/arithmetic/ArithmeticPrintLayout.h"
#include "platform/CString.h"
#include "platform/qt/IPrintable.h"

class CArithmeticDlg;
class QPainter;

class CArithmeticPrinter : public IPrintable {
public:
    // dlg must outlive the printer.
    explicit CArithmeticPrinter(const CArithmeticDlg& dlg) : m_dlg(dlg) {}

    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC*, CPrintInfo*) override {}

    int m_bColorPrint = 0; // 1 prints in colour, 0 in black and white

    // What the last job noted, and the layout of its page.
    double m_dPrintTimeBase = 0;      // ns per division
    double m_dPrintScale[2] = {0, 0}; // CH1, CH2, mV per division
    ArithmeticPrintLayout m_layout;

private:
    void PrintInputs(QPainter& painter) const;
    void PrintOutput(QPainter& painter) const;
    void PrintSettings(QPainter& painter) const;
    void PrintHeader(QPainter& painter) const;
    void PrintGrid(QPainter& painter, const CRect& box) const;
    void PrintAxes(QPainter& painter, const CRect& box, double fullScale) const;

    const CArithmeticDlg& m_dlg;
    int m_nDpiY = 300;
};
