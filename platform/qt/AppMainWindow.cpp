/*
 * Both functions share one guarded pointer, created on first use, so a destroyed window leaves no
 * dangling pointer here.
 */
#include "platform/qt/AppMainWindow.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget>& MainWindowSlot() {
    static QPointer<QWidget> window;
    return window;
}

} // namespace

QWidget* GetAppMainWindow() {
    return MainWindowSlot().data();
}

void SetAppMainWindow(QWidget* window) {
    MainWindowSlot() = window;
}
