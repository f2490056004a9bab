// CPaneStatusBar: a status bar of fixed panes, each named by a string id. Pane 0 stretches
// and holds the progress control; the panes after it show texts at fixed sizes. The
// analysis views write the pane texts and run the progress control after each refresh.
//
// The progress run of a refresh steps the control through its range, with the percentage
// in pane 1, and ends with the control at 0 and "0%": it runs within the refresh, before
// anything is painted, so all that is ever seen of it is its end. RunProgress therefore
// shows that end at once, and a control and pane that show it already are not repainted:
// a record costs the bar at most one repaint, none in a steady run of records.
// User-interface thread only.
#pragma once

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
    // The progress run after a refresh: the control at 0, pane 1 "0%".
    void RunProgress();
    // Text of pane index (1-based among the text panes); other indices are ignored.
    void SetPaneText(int index, const CString& text);
    // Empty for an index without a text pane.
    CString GetPaneText(int index) const;

private:
    QProgressBar* m_pProgress;
    std::vector<QLabel*> m_panes; // pane 1 first
};
