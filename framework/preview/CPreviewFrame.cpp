/*
 * Builds the preview window around its view and wires the controls. Print, Close and Ctrl+P go to
 * the view, while paging and zooming act directly on the preview widget it holds. The view must
 * exist before the toolbar, which connects to that widget.
 */
#include "framework/preview/CPreviewFrame.h"

#include "framework/preview/CViewPrintPreview.h"
#include "framework/resources/ResourceIds.h"
#include "shared/SharedState.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QPrintPreviewWidget>
#include <QToolBar>

#include <array>

namespace {

// The values index the rows of kButtonTexts, so both lists must keep the same order.
enum PreviewButton { kPrint, kPrevPage, kNextPage, kZoomIn, kZoomOut, kClose, kButtonCount };

// The toolbar's texts, English and Chinese side by side.
constexpr std::array<std::array<const char*, 2>, kButtonCount> kButtonTexts{{
    {"&Print...", "打印(&P)..."},
    {"Pre&v Page", "上一页(&V)"},
    {"&Next Page", "下一页(&N)"},
    {"Zoom &In", "放大(&I)"},
    {"Zoom &Out", "缩小(&O)"},
    {"&Close", "关闭(&C)"},
}};

QString ButtonText(PreviewButton button) {
    return QString::fromUtf8(kButtonTexts[button][Language()]);
}

} // namespace

CPreviewFrame::CPreviewFrame(QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_pView(new CViewPrintPreview(this)) {
    setCentralWidget(m_pView);
    CreateToolBar();
    auto* print = new QAction(this);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The action sits on the frame, not the toolbar, and the shortcut works whichever child of the
    // window has the focus.
    print->setShortcutContext(Qt::WindowShortcut);
    connect(print, &QAction::triggered, this,
            [this] { m_pView->OnCommand(ResourceIds::ID_FILE_PRINT); });
    addAction(print);
    resize(800, 600);
}

void CPreviewFrame::CreateToolBar() {
    QToolBar* bar = addToolBar(QString());
    bar->setMovable(false);
    QPrintPreviewWidget& preview = m_pView->PreviewWidget();
    bar->addAction(ButtonText(kPrint), m_pView, &CViewPrintPreview::OnPreviewPrint);
    // The widget ignores a page number outside its pages, so stepping back from page 1 to 0
    // changes nothing.
    bar->addAction(ButtonText(kPrevPage), &preview,
                   [&preview] { preview.setCurrentPage(preview.currentPage() - 1); });
    bar->addAction(ButtonText(kNextPage), &preview,
                   [&preview] { preview.setCurrentPage(preview.currentPage() + 1); });
    bar->addAction(ButtonText(kZoomIn), &preview, [&preview] { preview.zoomIn(); });
    bar->addAction(ButtonText(kZoomOut), &preview, [&preview] { preview.zoomOut(); });
    bar->addAction(ButtonText(kClose), m_pView, &CViewPrintPreview::OnEndPrintPreview);
}

void CPreviewFrame::closeEvent(QCloseEvent* event) {
    // Closing from the title bar ends the preview through the same call as the Close button.
    m_pView->OnEndPrintPreview();
    event->accept();
}
