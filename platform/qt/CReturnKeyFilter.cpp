#include "platform/qt/CReturnKeyFilter.h"

#include <QKeyEvent>

void CReturnKeyFilter::Install(QObject& owner, std::initializer_list<QObject*> targets) {
    auto* filter = new CReturnKeyFilter(owner);
    for (QObject* target : targets) {
        target->installEventFilter(filter);
    }
}

bool CReturnKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
