// CAnalysisView: the common frame of the analysis windows (measurement, tabular data, power
// spectrum, arithmetic, bus analysis) as the base of each kind's view. It keeps what the
// kinds share and leaves the rest to hooks:
// - registration: the view joins the main frame's view registry for its whole life (it
//   counts for the window limit, and the link posts the kind's new-data message to it
//   while it is live);
// - document: a new window is refused with szExceedFileNum while more than nine views are
//   registered, else titled with the kind's prefix and the next number of the run; a
//   window opened from a file is titled with the full path, or with the file's name where
//   the kind says so (the bus window);
// - live update: StartUpdate and StopUpdate set the live flag and follow the live-view
//   protocol (the first live view starts the data poll, the last one stops it);
// - new data: the kind's message copies the record (CopyNewRecord) at once, then shows it
//   (ShowCopiedRecord) with the progress display in the kind's order on a later turn of
//   the event loop (CTurnQueue), so that the windows that take one record show it one
//   per turn and the program answers between them; a window that does
//   not show (hidden, minimised, or covered whole by other windows, CShownWatch) only
//   copies: it keeps the newest record and shows it when it comes into view, or at once
//   when a save, an export or a print reads the window;
// - status panes on each paint, the context menu of the kind, Save and Save As with the
//   extension rule, the black-and-white print flag, printing and preview through
//   CAnalysisPrinter (page header, margins, the view's page body);
// - the file: LoadFromFile reads the whole file into the kind's record and changes the
//   view only when every byte was sound.
//
// A kind overrides: CopyNewRecord (copy under g_csLock), ShowCopiedRecord (compute and
// show), StoreRecord (its file payload), its buffers' HeldCapacity and SizeBuffers, the
// record length operations of IAnalysisView (SampleCount, SetRecordLength), DrawPrintPage
// and, where needed, PrintPageCount, OnInitialUpdate, OnKindCommand and
// OnUpdateKindCommand.
//
// Behaviour chosen where the plain design miscounts or loses data:
// - StartUpdate and StopUpdate act only on a change of the live flag, so the live count
//   and the data-poll timer never drift.
// - Saving builds the whole file in memory and replaces the file safely; a failure shows a
//   message. A file that cannot be read, is damaged or holds trailing bytes shows a message
//   and changes nothing.
// - A window that does not show computes nothing until it shows (the measurement window
//   too, so g_mesValue waits with it; its numbers are computed when a save or an export
//   reads them). It copies each record as it arrives, so that it later shows that whole
//   record whatever the link has written into the shared buffers since. A save (also
//   the workspace's), an export or a print first shows the record that waits, so it never
//   writes an older one.
// - A new record length (SetDataLength, when the store depth changes) resizes nothing at
//   once: it is noted, and the kind's buffers are sized for it just before the next record
//   is copied into them. Sizing them at the change, as the plain design does, dropped,
//   zeroed or cut the record the window holds: a covered measurement window then saved
//   the record before the one that waited, and the other kinds drew, saved or printed an
//   empty or cut record until the next one came. So a window, covered or not, shows,
//   saves, exports and prints the newest whole record it took, whatever length was
//   announced meanwhile, and a file's sizes (buffer length, capacity) are those of that
//   record; BufferCapacity answers the length noted, so that the shell asks for no resize
//   twice.
//
// Threads: the user-interface thread, except Kind, GetSafeHwnd, IsLive and what a kind
// lets the receive thread call under g_csLock (SampleCount, SetRecordLength).
#pragma once

#include "analysis/frame/AnalysisKind.h"
#include "analysis/frame/CAnalysisPrinter.h"
#include "display/SheetPrintLayout.h"
#include "framework/control/IAnalysisView.h"
#include "framework/frame/ILiveView.h"
#include "platform/CArchive.h"
#include "platform/CRect.h"
#include "platform/CString.h"
#include "platform/qt/CMessageWindow.h"
#include "platform/qt/CShownWatch.h"
#include "platform/qt/ICommandTarget.h"

#include <QWidget>

#include <atomic>
#include <cstddef>
#include <cstdint>

class CCmdUI;
class CChildFrame;
class CDC;
class CLinkControl;
class CResourceLibrary;
class IMainFrameHost;
class QContextMenuEvent;
class QMenu;
class QPaintEvent;
struct CPrintInfo;

class CAnalysisView : public QWidget,
                      public CMessageWindow,
                      public IAnalysisView,
                      public ILiveView,
                      public ICommandTarget {
public:
    // A data file is read only this far.
    static constexpr std::size_t kReadLimit = std::size_t{64} << 20;

    // kind: the window kind (constant); frame: the child frame that holds the view; the
    // context's objects must outlive the view. The view registers at once.
    CAnalysisView(const AnalysisKind& kind, CChildFrame& frame, const AnalysisContext& context);
    // Leaves the live-view protocol when live, then the registry.
    ~CAnalysisView() override;

    const AnalysisKind& GetKind() const { return m_kind; }
    CChildFrame& GetParentFrame() const { return m_frame; }
    const CResourceLibrary& Resources() const { return m_resources; }

    // Document. A new window: FALSE (after szExceedFileNum) beyond the window limit, else
    // titled with the kind's next number. A file: FALSE (after a message) when it cannot be
    // loaded, else titled with the path (the file's name for a kind named by it).
    bool OnNewDocument();
    bool OnOpenDocument(const CString& path);
    void SetTitle(const CString& title);
    const CString& GetTitle() const { return m_strTitle; }
    // Runs once the view sits in its frame, and again before a file is read.
    virtual void OnInitialUpdate() {}

    // The file the window was opened from, or " " for none.
    const CString& GetFilePath() const { return m_strFilePath; }
    // Reads the kind's file at path into the view; false, with a message, when nothing
    // changed. The path is remembered on success.
    bool LoadFromFile(const CString& path);
    // Writes the kind's file payload (class record first where the kind has one), of the
    // newest record: one that waits is shown first.
    void Store(CArchive& ar);
    // Save (57603): the window's file, or a name chosen in the save dialog; Save As
    // (57604) always asks. The extension is appended to a name that does not end with it.
    void OnFileSave();
    void OnFileSaveAs();
    // Moves the frame to rc, a rectangle in the form the kind's file stores (see
    // FrameRectForFile); a frame not yet in the area of the analysis windows is moved as
    // soon as it lies there.
    void PlaceFrame(const CRect& rc);
    // The frame's rectangle as the files store it (moved by the work bar's right edge and
    // the toolbar's bottom edge, so that PlaceFrame puts it back).
    CRect FrameRectForFile() const;

    // ILinkView, IAnalysisView and ILiveView.
    LinkViewKind Kind() const override { return m_kind.linkKind; }
    HWND GetSafeHwnd() const override { return CMessageWindow::GetSafeHwnd(); }
    bool IsLive() const override { return m_bLive.load() != 0; }
    void StartUpdate() override;
    void StopUpdate() override;
    void StopLive() override { StopUpdate(); }
    void OnWaveDataReady() override {}
    // The length noted for the next record (see the header comment), else the kind's
    // HeldCapacity; SetDataLength notes len (samples) for the next record.
    int BufferCapacity() const override;
    void SetDataLength(int len) override;

    // ICommandTarget: the common commands, then the kind's.
    bool OnCommand(unsigned int id) override;
    bool OnUpdateCommand(unsigned int id, CCmdUI& ui) override;

    // The status panes: "0%", the run state, two empty panes.
    void ShowStatus();
    // The progress display of a new record in pane 0 and pane 1 (the status bar's run).
    void RunProgress();

    // Printing: the page count when a job begins (1 unless the kind says more), and the
    // page body under the screen-sized mapping whose origin is the page's top-left
    // corner inside the margins.
    virtual int PrintPageCount(CDC& dc);
    // The pages across and down that a picture of width x height screen pixels is tiled
    // over on dc's printer (PagesToCover each way).
    SheetPageGrid PageGridFor(CDC& dc, int width, int height) const;
    virtual void DrawPrintPage(CDC& dc, const CPrintInfo& info) = 0;
    // True for a kind that prints its own header in the printer's own pixels: its
    // DrawPrintPage then gets the whole printable page, without margins, header or mapping.
    virtual bool OwnsPrintedPage() const { return false; }
    // After the last page.
    virtual void OnPrintingEnded() {}
    CAnalysisPrinter& Printer() { return m_printer; }

    int m_bPrintBW = 1; // print in black and white (the menu item is checked)

protected:
    // The kind's copy of a new record: what it needs of the shared buffers and settings,
    // copied under g_csLock into the window's own memory; it replaces a copy not yet shown.
    virtual void CopyNewRecord() = 0;
    // Computes from the copy and shows it. False when it failed (then no progress display
    // follows).
    virtual bool ShowCopiedRecord() = 0;
    // Forgets the copy that waits (the kind's buffers it lies in were sized anew); the
    // window keeps what it shows.
    void DropWaitingRecord() { m_bRecordWaiting = false; }
    // The length the kind's buffers are sized for, and their sizing for len samples, which
    // the frame runs just before it copies a record of a new length.
    virtual int HeldCapacity() const { return 0; }
    virtual void SizeBuffers(int) {}
    virtual void StoreRecord(CArchive& ar) = 0;
    virtual bool OnKindCommand(unsigned int) { return false; }
    virtual bool OnUpdateKindCommand(unsigned int, CCmdUI&) { return false; }

    bool event(QEvent* event) override;
    void OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                         std::intptr_t lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The window has come into view: the copy that waits shows, with the progress display
    // in the kind's order.
    void OnCameIntoView();
    // Shows the copy that waits, if any; the progress display follows when progressAfter
    // and the showing succeeded.
    void ShowWaitingRecord(bool progressAfter);
    // Shows the record that waits while the window does not show, if any (before a save,
    // an export or a print reads the window).
    void TakeWaitingRecord();
    // Sizes the kind's buffers for the length noted, if any, before a record is copied.
    void SizeForNextRecord();
    static bool ReadsTheWindow(unsigned int id);
    void Save(bool askName);
    QMenu& ContextMenu();
    void SendMenuCommand(unsigned int id);

    const AnalysisKind& m_kind;
    CChildFrame& m_frame;
    CLinkControl& m_views;
    IMainFrameHost* m_pHost;
    const CResourceLibrary& m_resources;
    CString m_strTitle;
    CString m_strFilePath = " ";
    std::atomic<int> m_bLive{0};
    bool m_bRecordWaiting = false; // a record is copied but not yet shown
    int m_nNextLength = -1;        // samples noted for the next record; -1 for none
    CShownWatch m_shownWatch{*this, [this] { OnCameIntoView(); }};
    QMenu* m_pContextMenu = nullptr;
    CAnalysisPrinter m_printer{*this};
};
