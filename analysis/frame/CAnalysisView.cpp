/*
 * Runs an analysis window's document, live update, printing commands and context menu, with the
 * differences between kinds read from m_kind or left to the subclass's hooks. A new-data message
 * copies the record at once and marks it as waiting; it is shown in a later turn, when the window
 * comes into view, or before a command that reads the window. m_bRecordWaiting ties these paths
 * together, so whichever comes first shows the record and the others do nothing. A changed buffer
 * length likewise waits until the next record arrives. Files are read completely into a separate
 * record before the window changes.
 */
#include "analysis/frame/CAnalysisView.h"

#include "framework/control/CLinkControl.h"
#include "framework/frame/CChildFrame.h"
#include "framework/frame/CPaneStatusBar.h"
#include "framework/frame/IMainFrameHost.h"
#include "framework/preview/PrintPageFrame.h"
#include "framework/resources/CResourceLibrary.h"
#include "framework/resources/ResourceIds.h"
#include "platform/CArchiveException.h"
#include "platform/FileBytes.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/CTurnQueue.h"
#include "platform/qt/CommandRouting.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMetaObject>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace ResourceIds;

enum FileMessageId { MSG_UNREADABLE, MSG_DAMAGED, MSG_WRITE_FAILED, MSG_COUNT };

// [message][language]: English, Chinese.
constexpr const char* kFileMessages[][2] = {
    {"Cannot read the data file.", "无法读取数据文件。"},
    {"This is not a data file of this window, or the file is damaged.",
     "这不是本窗口的数据文件，或文件已损坏。"},
    {"Cannot write the data file.", "无法写入数据文件。"},
};
// Checks only the number of rows; their order must follow the enum by hand, since the id is the
// row index.
static_assert(std::size(kFileMessages) == MSG_COUNT);

void ShowFileMessage(FileMessageId id) {
    CDialogService::Current().MessageBox(kFileMessages[id][Language()], CString(), MB_OK);
}

QString ToQt(const CString& text) {
    return QString::fromUtf8(text.GetString());
}

// The file's name with its extension, without the folders.
CString FileTitle(const CString& path) {
    return CString(QFileInfo(ToQt(path)).fileName().toUtf8().constData());
}

} // namespace

CAnalysisView::CAnalysisView(const AnalysisKind& kind, CChildFrame& frame,
                             const AnalysisContext& context)
    : CMessageWindow(this), m_kind(kind), m_frame(frame), m_views(context.views),
      m_pHost(context.host), m_resources(context.resources) {
    // From here on the view is in the registry, so the count OnNewDocument checks already includes
    // it.
    m_views.AddView(this);
}

CAnalysisView::~CAnalysisView() {
    // A view still live gives back its StartLiveView here, so that starts and stops stay paired.
    if (m_bLive.exchange(0) != 0) {
        m_views.StopLiveView();
    }
    m_views.RemoveView(this);
}

// Document -------------------------------------------------------------------------------

bool CAnalysisView::OnNewDocument() {
    // This window is already registered, so exactly kWindowLimit views are still accepted and one
    // more is refused. A refused window uses up no title number.
    if (m_views.GetViewCount() > CLinkControl::kWindowLimit) {
        CDialogService::Current().MessageBox(LanguageText(szExceedFileNum), CString(), MB_OK);
        return false;
    }
    CString title;
    title.Format("%s%d", m_kind.titlePrefix, (*m_kind.titleCounter)++);
    SetTitle(title);
    return true;
}

bool CAnalysisView::OnOpenDocument(const CString& path) {
    if (!LoadFromFile(path)) {
        return false;
    }
    SetTitle(m_kind.namedByFileTitle ? FileTitle(path) : path);
    return true;
}

void CAnalysisView::SetTitle(const CString& title) {
    m_strTitle = title;
    m_frame.SetWindowText(title);
}

// File -----------------------------------------------------------------------------------

bool CAnalysisView::LoadFromFile(const CString& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path.str(), kReadLimit);
    if (!bytes) {
        ShowFileMessage(MSG_UNREADABLE);
        return false;
    }
    const std::unique_ptr<IAnalysisRecord> record = m_kind.makeRecord();
    try {
        CArchive ar(*bytes);
        record->Load(ar);
        // A record that loads but leaves bytes over is not this kind's file, so it is refused like
        // a damaged one.
        if (ar.GetRemaining() != 0) {
            ShowFileMessage(MSG_DAMAGED);
            return false;
        }
    } catch (const CArchiveException&) {
        ShowFileMessage(MSG_DAMAGED);
        return false;
    }
    // Reached only with a fully read record: after a failure the window keeps its contents and its
    // path.
    record->ApplyTo(*this);
    m_strFilePath = path;
    return true;
}

void CAnalysisView::OnFileSave() {
    Save(false);
}

void CAnalysisView::OnFileSaveAs() {
    Save(true);
}

void CAnalysisView::Store(CArchive& ar) {
    // Callers that reach Store without OnCommand also get the newest copied record, not the one
    // shown before it.
    TakeWaitingRecord();
    StoreRecord(ar);
}

void CAnalysisView::Save(bool askName) {
    CString path = m_strFilePath;
    // A single space stands for no file name yet, so a plain Save then asks for one.
    if (askName || path == " ") {
        // The dialog call needs a flag to work on; kinds that leave g_bFileProcess alone get this
        // local one.
        std::atomic<int> unused{0};
        std::atomic<int>& busy = m_kind.dialogSetsFileFlag ? g_bFileProcess : unused;
        if (!CDialogService::ChooseSaveName(m_kind.saveFilter, m_kind.initialName, m_kind.extension,
                                            busy, path)) {
            return;
        }
    }
    CArchive ar;
    // Runs after the dialog, so a Cancel stores nothing and the file gets the contents held once
    // the name is chosen.
    Store(ar);
    if (!ar.Flush(path.str())) {
        ShowFileMessage(MSG_WRITE_FAILED);
    }
}

CRect CAnalysisView::FrameRectForFile() const {
    QRect placed = m_frame.geometry();
    if (m_pHost != nullptr) {
        placed.translate(m_pHost->GetWorkBarRight(), m_pHost->GetToolBarBottom());
    }
    // The right and bottom edges are exclusive, one more than QRect's own right() and bottom(). A
    // frame at (10, 20) sized 300 by 200, with the work bar's right at 150 and the tool bar's
    // bottom at 60, gives 160, 80, 460, 280.
    return {placed.left(), placed.top(), placed.left() + placed.width(),
            placed.top() + placed.height()};
}

void CAnalysisView::PlaceFrame(const CRect& rc) {
    const auto place = [this, rc] {
        CRect moved = rc;
        m_frame.MoveToClientRect(moved);
    };
    if (m_frame.mdiArea() != nullptr) {
        place();
        return;
    }
    // The frame is not in an MDI area yet, so the move waits for the event loop. The lambda holds
    // its own copy of rc because it outlives this call, and Qt drops it if the view is destroyed
    // first.
    QMetaObject::invokeMethod(this, place, Qt::QueuedConnection);
}

// Live update ----------------------------------------------------------------------------

void CAnalysisView::StartUpdate() {
    // The exchange lets only a change from 0 to 1 through, so repeated starts count once with the
    // link. StopUpdate mirrors this.
    if (m_bLive.exchange(1) != 0) {
        return;
    }
    m_views.StartLiveView();
    update();
    ShowStatus();
}

void CAnalysisView::StopUpdate() {
    if (m_bLive.exchange(0) == 0) {
        return;
    }
    m_views.StopLiveView();
    update();
    ShowStatus();
}

void CAnalysisView::OnWindowMessage(unsigned int message, std::uintptr_t, std::intptr_t) {
    if (message != m_kind.newDataMessage) {
        return;
    }
    const bool shown = CShownWatch::IsShown(*this);
    if (shown && m_kind.progressFirst) {
        RunProgress();
    }
    // Sizing must come before the copy, so that the record goes into buffers of the length last
    // asked for.
    SizeForNextRecord();
    CopyNewRecord();
    m_bRecordWaiting = true;
    if (shown) {
        // If a command takes the record before this turn comes, the queued call finds nothing
        // waiting. Two messages in a row likewise lead to one showing.
        CTurnQueue::Queue(*this, [this] { ShowWaitingRecord(!m_kind.progressFirst); });
    } else {
        m_shownWatch.Arm();
    }
}

int CAnalysisView::BufferCapacity() const {
    // Reports the length asked for even before the buffers have it; 0 is a valid length, so only a
    // negative value means no change is pending.
    return m_nNextLength >= 0 ? m_nNextLength : HeldCapacity();
}

void CAnalysisView::SetDataLength(int len) {
    len = std::max(len, 0);
    // With 1000 held, asking for 2000 leaves the buffers alone and notes 2000; asking for 1000
    // again before a record comes withdraws the change.
    m_nNextLength = len == HeldCapacity() ? -1 : len;
}

void CAnalysisView::SizeForNextRecord() {
    if (m_nNextLength < 0) {
        return;
    }
    // The request is cleared before SizeBuffers runs, so BufferCapacity called from there already
    // answers with the held capacity.
    SizeBuffers(std::exchange(m_nNextLength, -1));
}

void CAnalysisView::OnCameIntoView() {
    if (!m_bRecordWaiting) {
        return;
    }
    if (m_kind.progressFirst) {
        RunProgress();
    }
    ShowWaitingRecord(!m_kind.progressFirst);
}

void CAnalysisView::TakeWaitingRecord() {
    // Shows the record without the progress display, as a command is about to use the window.
    ShowWaitingRecord(false);
}

void CAnalysisView::ShowWaitingRecord(bool progressAfter) {
    if (!m_bRecordWaiting) {
        return;
    }
    // Cleared before showing, so a call made from within ShowCopiedRecord does not show the record
    // a second time.
    m_bRecordWaiting = false;
    if (ShowCopiedRecord() && progressAfter) {
        RunProgress();
    }
}

// Status and progress --------------------------------------------------------------------

void CAnalysisView::ShowStatus() {
    CPaneStatusBar* status = m_frame.GetStatusBar();
    if (status == nullptr) {
        return;
    }
    status->SetPaneText(1, "0%");
    status->SetPaneText(2, szStatus[IsLive() ? 1 : 0][Language()]);
    status->SetPaneText(3, "");
    status->SetPaneText(4, "");
}

void CAnalysisView::RunProgress() {
    if (CPaneStatusBar* status = m_frame.GetStatusBar(); status != nullptr) {
        status->RunProgress();
    }
}

void CAnalysisView::paintEvent(QPaintEvent*) {
    // Each repaint writes the panes anew, which also puts pane 1 back to 0%.
    ShowStatus();
}

int CAnalysisView::PrintPageCount(CDC&) {
    return 1;
}

SheetPageGrid CAnalysisView::PageGridFor(CDC& dc, int width, int height) const {
    const PrintScreen screen = PrintScreenOf(*this);
    // Each factor is a whole-number division: a 600 dpi printer and a 96 dpi screen give 6 printer
    // dots per screen pixel. The lower bound of 1 keeps a screen without a known resolution from
    // dividing by zero.
    return {PagesToCover(width, dc.GetDeviceCaps(LOGPIXELSX) / std::max(screen.dpiX, 1),
                         dc.GetDeviceCaps(HORZRES)),
            PagesToCover(height, dc.GetDeviceCaps(LOGPIXELSY) / std::max(screen.dpiY, 1),
                         dc.GetDeviceCaps(VERTRES))};
}

// Commands and the context menu ----------------------------------------------------------

bool CAnalysisView::ReadsTheWindow(unsigned int id) {
    switch (static_cast<int>(id)) {
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    // Export is carried out by the kind, but is listed here so that it too starts from the newest
    // record.
    case ID_FILE_EXPORT:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
        return true;
    default:
        return false;
    }
}

bool CAnalysisView::OnCommand(unsigned int id) {
    if (ReadsTheWindow(id)) {
        TakeWaitingRecord();
    }
    switch (static_cast<int>(id)) {
    case ID_FILE_SAVE:
        OnFileSave();
        return true;
    case ID_FILE_SAVE_AS:
        if (!m_kind.saveAsInView) {
            // OnUpdateCommand makes the same choice, so the menu state comes from whoever will run
            // the command.
            return OnKindCommand(id);
        }
        OnFileSaveAs();
        return true;
    case ID_FILE_PRINT_BW:
        m_bPrintBW = m_bPrintBW != 0 ? 0 : 1;
        return true;
    case ID_FILE_PRINT:
        m_printer.OnFilePrint();
        return true;
    case ID_FILE_PRINT_PREVIEW:
        m_printer.OnFilePrintPreview();
        return true;
    case ID_FILE_CLOSE:
        if (m_kind.closesAtOnce) {
            m_frame.CloseAtOnce();
        } else {
            m_frame.close();
        }
        return true;
    default:
        return OnKindCommand(id);
    }
}

bool CAnalysisView::OnUpdateCommand(unsigned int id, CCmdUI& ui) {
    switch (static_cast<int>(id)) {
    case ID_FILE_SAVE_AS:
        if (!m_kind.saveAsInView) {
            return OnUpdateKindCommand(id, ui);
        }
        ui.Enable();
        return true;
    case ID_FILE_PRINT_BW:
        ui.Enable();
        ui.SetCheck(m_bPrintBW);
        return true;
    case ID_FILE_SAVE:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_FILE_CLOSE:
        ui.Enable();
        return true;
    default:
        return OnUpdateKindCommand(id, ui);
    }
}

bool CAnalysisView::event(QEvent* event) {
    // Messages from the link are tried first; only events that are not such messages go on to
    // QWidget.
    return DispatchWindowMessage(event) || QWidget::event(event);
}

void CAnalysisView::contextMenuEvent(QContextMenuEvent* event) {
    // A menu opened by key has no mouse position to use, so it appears just inside the view's
    // top-left corner.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5))
                                                                     : event->globalPos();
    QMenu& menu = ContextMenu();
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            continue;
        }
        // The menu is kept between openings, so each action's state is asked for again every time.
        // Its object name holds the command id; a command nobody answers for is disabled.
        CCmdUI ui(action->objectName().toUInt());
        const bool answered = RouteUpdateCommand({this, &m_frame}, ui.m_nID, ui);
        action->setEnabled(answered && ui.IsEnabled());
        // Set before the check mark, because an action that is not checkable does not count as
        // checked.
        action->setCheckable(answered && ui.IsCheckSet());
        action->setChecked(answered && ui.IsChecked());
    }
    // popup returns at once, so the menu must outlive this call, which it does as a child of the
    // view.
    menu.popup(at);
    event->accept();
}

QMenu& CAnalysisView::ContextMenu() {
    if (m_pContextMenu != nullptr) {
        return *m_pContextMenu;
    }
    m_pContextMenu = new QMenu(this);
    m_pContextMenu->setObjectName(QString::number(m_kind.contextMenuId));
    for (const int id : m_kind.contextMenu) {
        if (id == 0) {
            m_pContextMenu->addSeparator();
            continue;
        }
        QAction* action =
            m_pContextMenu->addAction(ToQt(m_resources.MenuText(m_kind.contextMenuId, id)));
        action->setObjectName(QString::number(id));
        const auto command = static_cast<unsigned int>(id);
        // With the view as the context object, the connection ends when the view is destroyed.
        connect(action, &QAction::triggered, this, [this, command] { SendMenuCommand(command); });
    }
    return *m_pContextMenu;
}

void CAnalysisView::SendMenuCommand(unsigned int id) {
    // With a main frame the command takes its route; without one it goes straight to this view and
    // its frame.
    if (m_pHost != nullptr) {
        m_pHost->ExecuteCommand(id);
    } else {
        ::RouteCommand({this, &m_frame}, id);
    }
}
