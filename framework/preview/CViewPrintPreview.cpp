/*
 * Puts a printing owner's pages into a Qt preview widget and gives the main window's place back
 * when the preview ends. The widget's paint requests reach RenderPages, which passes this view to
 * PrintPages as the printable, and the view hands its printing steps on to m_pOwner. The owner and
 * the old main window must therefore be set before OnFilePrintPreview, which triggers the first
 * rendering. After that, OnEndPrintPreview is the single way out, and OnPreviewPrint goes through
 * it too before it prints.
 */
#include "framework/preview/CViewPrintPreview.h"

#include "framework/preview/CPreviewPageEffect.h"
#include "framework/preview/CPrintOwner.h"
#include "framework/resources/ResourceIds.h"
#include "platform/qt/AppMainWindow.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CPrintInfo.h"
#include "platform/qt/PrintPages.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QVBoxLayout>

// m_printer must stay declared before m_pPreview: members are built in declaration order, and the
// widget is given the printer's address here.
CViewPrintPreview::CViewPrintPreview(QWidget* parent)
    : QWidget(parent), m_pPreview(new QPrintPreviewWidget(&m_printer, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pPreview);
    connect(m_pPreview, &QPrintPreviewWidget::paintRequested, this,
            &CViewPrintPreview::RenderPages);
    connect(m_pPreview, &QPrintPreviewWidget::previewChanged, this,
            &CViewPrintPreview::ShrinkPagesWhole);
}

bool CViewPrintPreview::OnPreparePrinting(CPrintInfo* pInfo) {
    // A preview needs no print dialog: it draws for the default printer.
    return pInfo != nullptr;
}

void CViewPrintPreview::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    if (m_pOwner != nullptr) {
        m_pOwner->OnBeginPrinting(pDC, pInfo);
    }
}

void CViewPrintPreview::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (m_pOwner != nullptr) {
        m_pOwner->OnPrint(pDC, pInfo);
    }
}

void CViewPrintPreview::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
    if (m_pOwner != nullptr) {
        m_pOwner->OnEndPrinting(pDC, pInfo);
    }
}

void CViewPrintPreview::RenderPages(QPrinter* printer) {
    CPrintInfo info;
    info.m_bPreview = true;
    if (printer != nullptr && OnPreparePrinting(&info)) {
        PrintPages(*this, *printer, info);
    }
}

void CViewPrintPreview::ShrinkPagesWhole() {
    // QPrintPreviewWidget offers no access to its inner view, so the view is found by type among
    // its children; without one the pages stay as Qt draws them.
    const auto* pages = m_pPreview->findChild<QGraphicsView*>();
    if (pages == nullptr || pages->scene() == nullptr) {
        return;
    }
    for (QGraphicsItem* page : pages->scene()->items()) {
        // previewChanged can come again for the same items, so a page that already has an effect
        // keeps it. The item owns its effect.
        if (page->graphicsEffect() == nullptr) {
            // The effect keeps the shrunk page; a cache of the item's own would hold only
            // the part of the page that the view showed at its size.
            page->setCacheMode(QGraphicsItem::NoCache);
            page->setGraphicsEffect(new CPreviewPageEffect);
        }
    }
}

void CViewPrintPreview::OnFilePrintPreview() {
    // Emits paintRequested, so the pages are drawn before the frame is shown.
    m_pPreview->updatePreview();
    window()->show();
    window()->activateWindow();
}

void CViewPrintPreview::OnEndPrintPreview() {
    if (m_bEnded) {
        return;
    }
    // Set before the windows change, so that a second call, from the Close button or the closing
    // frame, returns at once.
    m_bEnded = true;
    // A QPointer turns null when its window is destroyed, so a main window that went during the
    // preview is skipped.
    if (m_pOldMainWnd != nullptr) {
        m_pOldMainWnd->show();
        SetAppMainWindow(m_pOldMainWnd);
    }
    if (m_pOwner != nullptr) {
        m_pOwner->m_bPreviewOpen = 0;
    }
    QWidget* frame = window();
    frame->hide();
    // The view is a child of the frame and still running here; deleting at once would destroy it
    // inside its own method.
    frame->deleteLater();
}

void CViewPrintPreview::OnPreviewPrint() {
    // Taken first, so that nothing of the view is read once the preview has ended.
    CPrintOwner* owner = m_pOwner;
    OnEndPrintPreview();
    if (owner != nullptr) {
        owner->OnFilePrint();
    }
}

bool CViewPrintPreview::OnCommand(unsigned int id) {
    return id == ResourceIds::ID_FILE_PRINT;
}

bool CViewPrintPreview::OnUpdateCommand(unsigned int id, CCmdUI& ui) {
    if (id != ResourceIds::ID_FILE_PRINT) {
        return false;
    }
    ui.Enable();
    return true;
}
