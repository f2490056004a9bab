// CArithmeticDlg: the content of the arithmetic window - the input and output panes in
// their frames, the axes, tick labels and legend around them, and the setup lists below
// them. It owns what the window computes from (CArithmeticSnapshot) and asks the panes to
// redraw after every snapshot and every change of a selection; the output pane reports
// the output full scale back, and the output axis is relabelled from it.
//
// Layout, in pixels of the dialog (512 x 463): input frame at (70, 20), output frame at
// (70, 198), each 425 x 128; the setup lists in a frame at (30, 366), 475 x 94.
//
// User-interface thread only; TakeSnapshot takes g_csLock while it copies.
#pragma once

#include "analysis/arithmetic/CArithmeticSnapshot.h"
#include "platform/CString.h"

#include <QPoint>
#include <QWidget>

class CArithmeticSetupDlg;
class CMyView;
class COutputView;
class QFrame;
class QLabel;
class QPainter;
class QPaintEvent;

class CArithmeticDlg : public QWidget {
public:
    static constexpr int kWidth = 512;
    static constexpr int kHeight = 463;

    // capacity: samples per channel of the first buffers (the record length).
    CArithmeticDlg(int capacity, QWidget* parent);
    ~CArithmeticDlg() override;

    CArithmeticSnapshot& Snapshot() { return m_snapshot; }
    const CArithmeticSnapshot& Snapshot() const { return m_snapshot; }
    // The output pane's last result.
    const CArithmeticComputation& Result() const;
    CMyView& InputView() const { return *m_pInputView; }
    COutputView& OutputView() const { return *m_pOutputView; }
    CArithmeticSetupDlg& SetupDlg() const { return *m_pSetupDlg; }

    // New buffers for a new record length (samples per channel); false when the window's
    // reservation cannot hold them (the old ones stay).
    bool AllocBuffers(int capacity);
    // Copies the shared record with its scales and time base (under g_csLock). The panes
    // are asked to redraw by ShowSnapshot, which the window runs when it shows: a window
    // that is not shown keeps only the newest copy.
    void TakeSnapshot();
    // Asks both panes to redraw from the snapshot.
    void ShowSnapshot();
    // Shows a record read from a file: its samples, texts, scales, time base and output
    // full scale; the setup lists follow the texts.
    void ApplyRecord(const CMthRecord& record);
    // Sets the setup lists' indices from the texts (operation names of either language)
    // and selects them.
    void SyncSetup();

    // What the setup lists report.
    void OnSetInput1(const CString& text) { m_snapshot.m_strInput1 = text; }
    void OnSetInput2(const CString& text) { m_snapshot.m_strInput2 = text; }
    void OnSetOperation(const CString& text) { m_snapshot.m_strOperation = text; }
    void OnRequestInputs();
    void OnRequestOutput();
    // The output pane's full scale as text ("%0.3f"): kept and shown on the output axis.
    void OnOutputScale(const CString& text);

    // The axis labels as drawn: five vertical labels per frame from the top, and the time
    // labels of division 1 to 10.
    std::array<CString, 5> InputAxisLabels() const;
    std::array<CString, 5> OutputAxisLabels() const;
    std::array<CString, 10> TimeLabels() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawVerticalAxes(QPainter& painter) const;
    void DrawTimeAxes(QPainter& painter) const;
    void DrawLegend(QPainter& painter) const;

    CArithmeticSnapshot m_snapshot;
    QFrame* m_pInputFrame;
    QFrame* m_pOutputFrame;
    QFrame* m_pSetupFrame;
    QLabel* m_pInputLabel;
    QLabel* m_pOutputLabel;
    CMyView* m_pInputView;
    COutputView* m_pOutputView;
    CArithmeticSetupDlg* m_pSetupDlg;
    QPoint m_ptInTop;    // top-left corner of the input frame
    QPoint m_ptInBottom; // its bottom-left corner
    QPoint m_ptOutTop;   // the same of the output frame
    QPoint m_ptOutBottom;
    float m_fInStepX = 0; // input frame width / 50, pixels
    float m_fInStepY = 0; // input frame height / 20
    float m_fOutStepX = 0;
    float m_fOutStepY = 0;
};
