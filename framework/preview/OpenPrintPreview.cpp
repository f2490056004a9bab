/*
 * Creates the preview frame, ties its view to the owner, swaps the main window and starts the
 * rendering, in that order, because the view needs its owner when the pages are drawn.
 */
#include "framework/preview/OpenPrintPreview.h"

#include "framework/preview/CPreviewFrame.h"
#include "framework/preview/CPrintOwner.h"
#include "framework/preview/CViewPrintPreview.h"
#include "platform/qt/AppMainWindow.h"

CPreviewFrame* OpenPrintPreview(CPrintOwner& owner, const QString& title, QWidget* parent,
                                std::function<void()> closed) {
    auto* frame = new CPreviewFrame(parent);
    frame->setWindowTitle(title);
    if (closed) {
        QObject::connect(frame, &QObject::destroyed, std::move(closed));
    }
    owner.m_bPreviewOpen = 1;
    CViewPrintPreview& preview = frame->View();
    preview.m_pOwner = &owner;
    // Read before SetAppMainWindow; afterwards the frame would be recorded as its own predecessor.
    QWidget* mainWindow = GetAppMainWindow();
    preview.m_pOldMainWnd = mainWindow;
    SetAppMainWindow(frame);
    if (mainWindow != nullptr) {
        mainWindow->hide();
    }
    preview.OnFilePrintPreview();
    return frame;
}
