// CViewPrintPreview: lends the print preview to a window that is not a view (the mirrored
// instrument screen). It lives in a plain frame window of its own (CPreviewFrame) and
// forwards the printing steps to its owner. While the preview is up the frame is the
// application's main window; when the preview ends the view shows the window that was the
// main window before, makes it the main window again, clears the owner's
// m_bPreviewOpen and destroys its frame (and with it the view).
//
// A page shown smaller than it prints is shrunk as a whole picture (CPreviewPageEffect), so
// the preview keeps every one-pixel line and dot that the printed page has.
//
// The Print command (57607) aimed at the view does nothing. The preview's own Print
// button ends the preview and then prints through the owner (its OnFilePrint: the same
// print dialog and pages as the owner's own Print command), whatever window is active.
// The class library's preview posts the Print command to the main window instead, where
// the active child window takes it: the virtual panel's preview of the instrument's screen
// then printed the waveform sheet that happened to be active, not the screen it showed.
//
// User-interface thread only.
#pragma once

#include "platform/qt/ICommandTarget.h"
#include "platform/qt/IPrintable.h"

#include <QPointer>
#include <QPrinter>
#include <QWidget>

class CDC;
class CPrintOwner;
class QPrintPreviewWidget;
struct CPrintInfo;

class CViewPrintPreview : public QWidget, public ICommandTarget, public IPrintable {
    Q_OBJECT

public:
    explicit CViewPrintPreview(QWidget* parent = nullptr);

    // The printing steps, forwarded to the owner (nothing while it has none).
    bool OnPreparePrinting(CPrintInfo* pInfo);
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // Starts the preview: renders the owner's pages and shows the frame.
    void OnFilePrintPreview();
    // Ends the preview (its Close button, or the frame closing). Runs once.
    void OnEndPrintPreview();
    // Ends the preview, then prints through the owner (nothing while it has none).
    void OnPreviewPrint();

    QPrintPreviewWidget& PreviewWidget() const { return *m_pPreview; }

    // ICommandTarget: swallows the Print command.
    bool OnCommand(unsigned int id) override;
    bool OnUpdateCommand(unsigned int id, CCmdUI& ui) override;

    CPrintOwner* m_pOwner = nullptr; // set by the owner after creation
    QPointer<QWidget> m_pOldMainWnd; // the main window before the preview; set by the owner

private:
    void RenderPages(QPrinter* printer);
    // Each page shrinks as a whole picture (CPreviewPageEffect).
    void ShrinkPagesWhole();

    QPrinter m_printer;
    QPrintPreviewWidget* m_pPreview;
    bool m_bEnded = false;
};
