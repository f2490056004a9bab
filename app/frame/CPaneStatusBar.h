// CPaneStatusBar: a status bar of fixed panes, each named by a string id. Pane 0 stretches
// and holds the progress control; the panes after it show texts at fixed sizes. The
// analysis views write the pane texts and run the progress control after each refresh
// (its percentage goes to pane 1).
// User-interface thread only.
#pragma once

#include "app/frame/CProgressRun.h"
#include "platform/CString.h"

#include <QStatusBar>

#include <span>
#include <vector>

class QLabel;
class QProgressBar;

struct StatusPane {
    int id;    // the pane's string id; the pane's label is named after it
    int width; // pixels
};

class CPaneStatusBar : public QStatusBar {
public:
    // panes: the text panes after pane 0, left to right.
    CPaneStatusBar(std::span<const StatusPane> panes, QWidget* parent = nullptr);

    // The progress control in pane 0: range 0 to 100.
    QProgressBar* GetProgressCtrl() const { return m_pProgress; }
    // Runs the progress control once through its steps and back to 0 (CProgressRun).
    void RunProgress() { m_progressRun.Start(); }
    bool IsProgressRunning() const { return m_progressRun.IsRunning(); }
    // Text of pane index (1-based among the text panes); other indices are ignored.
    void SetPaneText(int index, const CString& text);
    // Empty for an index without a text pane.
    CString GetPaneText(int index) const;

private:
    QProgressBar* m_pProgress;
    std::vector<QLabel*> m_panes; // pane 1 first
    CProgressRun m_progressRun{*m_pProgress, [this](const CString& text) { SetPaneText(1, text); }};
};
