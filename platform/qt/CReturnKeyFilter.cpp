/*
 * Swallows Return and Enter presses and releases with one event filter shared by a whole widget
 * tree.
 */
#include "platform/qt/CReturnKeyFilter.h"

#include <QKeyEvent>
#include <QWidget>

CReturnKeyFilter::CReturnKeyFilter(QWidget& owner) : QObject(&owner) {}

void CReturnKeyFilter::Install(QWidget& root) {
    auto* filter = new CReturnKeyFilter(root);
    root.installEventFilter(filter);
    // findChildren searches all depths, not just direct children.
    for (QWidget* child : root.findChildren<QWidget*>()) {
        child->installEventFilter(filter);
    }
}

bool CReturnKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // True ends the event here, so it is not passed on to the parent dialog either.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
