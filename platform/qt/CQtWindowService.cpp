/*
 * Forwards window-service calls to the registry, the dialog service and Qt's event loop.
 */
#include "platform/qt/CQtWindowService.h"

#include "platform/qt/CDialog.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/CWindowRegistry.h"

#include <QCoreApplication>

#include <algorithm>

bool CQtWindowService::PostMessage(HWND window, unsigned int message, std::uintptr_t wParam,
                                   std::intptr_t lParam) {
    return CWindowRegistry::Instance().Post(window, message, wParam, lParam);
}

HWND CQtWindowService::FindWindow(const char* title) {
    return title != nullptr ? CWindowRegistry::Instance().FindTopLevel(title) : nullptr;
}

void CQtWindowService::MessageBox(const char* text) {
    CDialogService::Current().MessageBox(CString(text), CString(), MB_OK);
}

void CQtWindowService::PumpMessages() {
    // Handles the pending events and returns; their handlers run inside this call, so the caller's
    // state may change during it.
    QCoreApplication::processEvents();
}

void CQtWindowService::ResizeDialog(CDialog& dialog, int width, int height) {
    // The frame is what the outer size holds beyond the widget's own area.
    const QSize frame = dialog.frameGeometry().size() - dialog.geometry().size();
    // With a frame adding 8 by 30, an outer size of 400 by 300 resizes the widget to 392 by 270; a
    // size smaller than the frame gives 0.
    dialog.resize(std::max(0, width - frame.width()), std::max(0, height - frame.height()));
}
