#include "framework/frame/CPaneStatusBar.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

CPaneStatusBar::CPaneStatusBar(std::span<const StatusPane> panes, QWidget* parent)
    : QStatusBar(parent), m_pProgress(new QProgressBar(this)) {
    // The bar fills its own background (the window colour, as the frame below it), so a
    // pane or the progress control repaints without repainting the window under them.
    setAutoFillBackground(true);
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    addWidget(m_pProgress, 1);
    for (const StatusPane& pane : panes) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::number(pane.id));
        // The panes share the progress control's row. A pane of fixed size takes a new
        // text without laying the whole bar out again.
        label->setFixedSize(pane.width,
                            std::max(label->sizeHint().height(), m_pProgress->sizeHint().height()));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        addPermanentWidget(label);
        m_panes.push_back(label);
    }
}

void CPaneStatusBar::RunProgress() {
    if (m_pProgress->value() != m_pProgress->minimum()) {
        // A progress control repaints at once when its position changes; this lets the
        // pane's new text join that repaint.
        m_pProgress->setUpdatesEnabled(false);
        m_pProgress->setValue(m_pProgress->minimum());
        m_pProgress->setUpdatesEnabled(true);
    }
    SetPaneText(1, "0%");
}

void CPaneStatusBar::SetPaneText(int index, const CString& text) {
    if (index >= 1 && index <= static_cast<int>(m_panes.size())) {
        m_panes[static_cast<std::size_t>(index - 1)]->setText(QString::fromUtf8(text.GetString()));
    }
}

CString CPaneStatusBar::GetPaneText(int index) const {
    if (index < 1 || index > static_cast<int>(m_panes.size())) {
        return CString();
    }
    return CString(m_panes[static_cast<std::size_t>(index - 1)]->text().toStdString());
}
