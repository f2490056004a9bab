// CYTSheetView: the waveform sheet. It shows the instrument's CH1, CH2 and Math traces on
// a scope screen with the graticule, two cursors and their readout, the scale information
// block, a position handle per trace and the rail with the trigger marker, all drawn by
// the Graph objects it holds. A live sheet follows the instrument: each new record
// (WM_WAVE_NEWDATA) rebuilds the traces from the shared buffers, takes a fresh copy of
// the instrument's settings, refills the frame's volts/div and time/div boxes and
// repaints; a static sheet keeps what it showed last. The frame's zoom box, the zoom
// commands and the scroll bars choose how much of the scene shows.
//
// The view registers with the main frame's view registry for its whole life (it counts
// for the window limit and the link pushes record lengths into it) and follows the
// live-view protocol: the first live view starts the data poll, the last one stops it.
//
// Threads: the user-interface thread, except what the receive thread calls while it
// holds g_csLock: Kind, GetSafeHwnd, IsLive, SampleCount and SetRecordLength
// (ResizeWaveBuffers). Locks: g_csLock is always taken before a trace's own lock
// (CDSOWaveform::m_csWave), never after it.
//
// Behaviour chosen where the plain design crashes, reads past a buffer or miscounts:
// - StartLiveUpdate and StopLiveUpdate act only on a change: a second start or a stop of
//   a sheet that is not live changes neither g_updateNum nor the data-poll timer.
// - ResizeWaveBuffers, on the receive thread, only takes the new count; the traces'
//   stores are sized on the user-interface thread before they are filled.
// - Trace building reads a shared buffer only where it exists and only up to the samples
//   it holds (g_DepthSize): a record announced longer gives fewer points, never a read
//   past the buffer. The FFT writes at most that many bytes of ADBufferMath, and a dB/div
//   of 0 (no FFT settings yet) leaves the math trace empty.
// - Indexes from the instrument (probe row, scale choices) are checked before a table is
//   read; the FFT frequency/div is clamped before it becomes an integer.
// - The memory message of a failed rebuild shows after g_csLock has been left.
// - The X-Y display pairs the points of CH1 and CH2 up to the shorter trace.
// - The cursor readout and the scale information follow the colour mode as the traces
//   and the graticule do, so a black-and-white page or picture shows them in black rather
//   than white on white.
// - The readout's time base is the time/div of the selected choice (the choices are
//   0-based, the step calculator 1-based).
// - Each paint draws the visible part of the scene into one off-screen picture of the
//   client's size (the same pixels as the whole scene drawn and scrolled) and copies it
//   in one go.
// - Each notice copies the record (CSheetRecord) at once; the traces are built from the
//   copy outside g_csLock on a later turn of the event loop (CTurnQueue), one window per
//   turn, so that sheets and analysis windows taking one record leave the program free
//   to answer between them. A paint, a save, an export, a print or a preview before that
//   turn builds them first. A sheet that is not shown (hidden, minimised, covered whole
//   by other windows or in a minimised program window: CShownWatch) builds nothing: it
//   keeps the copy of the newest record and builds from it when it comes into view or is
//   painted, when its record is written to a file, or when its scene is drawn for an
//   export, a printed page or a print preview (RenderScene); a minimised sheet stays the
//   active window, so File > Export and Print still reach it. What a paint writes into
//   the drawing objects (rail ends, handles, scale texts) is brought up to date before
//   the record is written, so a sheet saved unseen saves what it would show.
// - The scale boxes are emptied and filled only when their choices change, and the
//   progress run repaints nothing while records follow each other
//   (CPaneStatusBar::RunProgress).
// - A channel trace is handed the record's samples with the height of each byte value
//   (CDSOWaveform::SetSamples) instead of one AddPoint per sample: it keeps one byte per
//   sample rather than a 16-byte point, and builds its per-column summary straight from
//   the samples; the points it shows are the same.
// - A trace's time scales are nanoseconds on every path (the window time/div, as the
//   paint and the scale boxes use them), never the time/div index as a number: a sheet
//   rescaled through its boxes after a record, a stop or a reopening stretches by the
//   right ratio.
// - A sheet that is not live shows the scale texts it has - those of its last record, or
//   those its file holds - until the user chooses a scale in a box; the paint does not
//   replace them by the boxes' texts, which are worded otherwise. So a stopped or a
//   reopened sheet shows the readout it had when it was saved.
// - The control panel's eyes post WM_PAINT to every sheet; a sheet takes it as a change of
//   what it shows (ShowChosenTraces) and repaints at once, live or not; one not shown
//   takes it as it takes a record, when it comes into view or is written or drawn. A trace the eyes
//   hid when the record was built is built from the sheet's copy of that record as soon
//   as it is shown again, rather than at the next record: a sheet whose records have
//   stopped shows it, and saves it, as a sheet that showed it all along.
// - The enabled position handle leaves a trace that does not show where the show flags
//   change (the eyes, the Properties, a rebuild, a file opened), not in the paint, which
//   draws the handles as they were chosen; the scale boxes and the cursor readout then
//   show the scales of the handle it moves to, as a click on that handle does. A scale
//   chosen in a box of a sheet that is not live reaches the readout at once likewise, so
//   that one picture never gives two readouts.
#pragma once

#include "display/CComboChoices.h"
#include "display/CDeferredScroll.h"
#include "display/CSceneBackground.h"
#include "display/CSheetExport.h"
#include "display/CSheetMouse.h"
#include "display/CSheetPrinter.h"
#include "display/CSheetRecord.h"
#include "display/CSheetTraceScale.h"
#include "display/CYTSheetDoc.h"
#include "framework/control/IAnalysisView.h"
#include "framework/frame/ILiveView.h"
#include "framework/frame/IWaveSheetView.h"
#include "libs/graph/CDSOCursor.h"
#include "libs/graph/CDSOGraticule.h"
#include "libs/graph/CDSOInfo.h"
#include "libs/graph/CDSOMoveBlock.h"
#include "libs/graph/CDSOMoveRail.h"
#include "libs/graph/CDSOParam.h"
#include "libs/graph/CDSOWaveform.h"
#include "libs/graph/CShapedText.h"
#include "platform/CArchive.h"
#include "platform/CPoint.h"
#include "platform/CString.h"
#include "platform/qt/CMessageWindow.h"
#include "platform/qt/CShownWatch.h"
#include "platform/qt/ICommandTarget.h"
#include "shared/tagWaveformParam.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CCmdUI;
class CChildFrame;
class CDC;
class CLinkControl;
class CResourceLibrary;
class IMainFrameHost;
class QComboBox;
class QContextMenuEvent;
class QEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
class QShowEvent;
class QWheelEvent;

class CYTSheetView : public QAbstractScrollArea,
                     public CMessageWindow,
                     public IAnalysisView,
                     public ILiveView,
                     public IWaveSheetView,
                     public ICommandTarget {
public:
    // The math mode of the spectrum (FFT).
    static constexpr int kFftMode = 3;
    // The volts/div entry the frame adds for a fine-adjusted channel, the last volts/div
    // choice a scale box can hold.
    static constexpr int kCustomVoltIndex = 11;

    // frame: the child frame that will hold the view (its boxes, status bar and progress
    // control); views: the main frame's view registry; host: the main frame, which
    // routes the context menu's commands, or null; resources: the run's texts. All must
    // outlive the view. The view registers at once.
    CYTSheetView(CChildFrame& frame, CLinkControl& views, IMainFrameHost* host,
                 const CResourceLibrary& resources);
    // Leaves the live-view protocol when live, then the registry.
    ~CYTSheetView() override;

    CYTSheetDoc& GetDocument() { return m_document; }
    CChildFrame& GetParentFrame() { return m_frame; }
    const CLinkControl& Registry() const { return m_views; }

    // After the document has opened: the scroll sizes of the scene at the present zoom.
    void OnInitialUpdate();
    // Follows the instrument from now on: live flag, the live-view protocol, the traces at
    // their acquisition scales, the scale boxes hidden.
    void StartLiveUpdate();
    // Stops following it: live flag off, the live-view protocol, the scale boxes shown.
    void StopLiveUpdate();
    // Copies the record, then rebuilds the traces from it and repaints on a later turn of
    // the event loop; a sheet that is not shown only copies the record (see the header
    // comment).
    void OnWaveDataReady() override;
    // Every trace's store reserved for n points; n becomes the point count and the
    // capacity. User-interface thread (the registry calls it under g_csLock).
    void SetWaveLength(int n);
    // n becomes the point count (the capacity stays). Receive thread, under g_csLock.
    void ResizeWaveBuffers(int n);
    // The scroll sizes for the client and the zoom; whether the scene can be panned.
    void RecalcScrollSizes() override;
    // The sheet's record (CWfmFile): written, or read and shown, by ar's direction. A
    // damaged record throws CArchiveException and changes nothing.
    void Serialize(CArchive& ar);
    // The record inside a workspace file.
    void SerializeState(CArchive& ar) { Serialize(ar); }
    // The sheet shows the .wfm file at path, remembered as the sheet's file; false, with a
    // message, when it cannot.
    bool LoadWfm(const CString& path);
    // The control panel's eyes (g_wfmShow) or the Properties changed which traces show:
    // a trace shown again is built from the record the sheet holds when the record was
    // built while it was hidden, the enabled position handle moves off a trace that no
    // longer shows (the scale boxes and the readout follow as for a click on the handle
    // it moves to), and the sheet repaints. A sheet that is not shown does so when it
    // comes into view or its record is written, exported or printed, as for a record.
    void ShowChosenTraces();
    // Commands 57603 and 57604: the .wfm file (CWfmFile::Save).
    void OnFileSave();
    void OnFileSaveAs();

    // Commands.
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomFit();
    void OnFileClose();
    // The Properties dialog (CWfmPropertiesDlg) on the drawing objects; applied on OK.
    void OnProperties();

    // Paints the scene onto pDC: the visible part of the scene is drawn into the
    // off-screen picture over the kept background, and the picture is copied to pDC's
    // device origin; then the frame's status panes.
    void OnDraw(CDC* pDC);
    // Draws the scene into image as it shows with the scene's point `scroll` (device
    // pixels) at the image's top-left corner. The traces of a record taken while the sheet
    // was not shown are built first, so the export, the printed pages and the print preview
    // of a minimised or covered sheet hold the newest record, as its paint and its save do.
    void RenderScene(QImage& image, QPoint scroll);
    // The sheet's mapping on dc: the logical screen (wndWidth x wndHeight, y upward) on
    // vwBaseWidth x vwBaseHeight device pixels per zoom step from (vwOrgX, vwOrgY), with
    // the scene's point scroll (device pixels) at the device's top-left corner.
    static void PrepareMapping(CDC& dc, float zoom, QPoint scroll = QPoint());

    // ILinkView and IAnalysisView.
    LinkViewKind Kind() const override { return LinkViewKind::WaveSheet; }
    HWND GetSafeHwnd() const override { return CMessageWindow::GetSafeHwnd(); }
    bool IsLive() const override { return m_bLive != 0; }
    void StopLive() override { StopLiveUpdate(); }
    int BufferCapacity() const override { return m_nCapacity; }
    void SetDataLength(int len) override { SetWaveLength(len); }
    int SampleCount() const override { return m_nPointCount; }
    void SetRecordLength(int n) override { ResizeWaveBuffers(n); }

    // ILiveView.
    void StartUpdate() override { StartLiveUpdate(); }
    void StopUpdate() override { StopLiveUpdate(); }

    // IWaveSheetView.
    void SetZoom(float step) override { m_fZoom = step; }
    void Invalidate() override;
    IScaledTrace* EnabledTrace() override;
    int GetCursorType() const override { return m_Cursor1.GetCursorType(); }
    void SetCursorsHzRatio(float ratio) override;
    void SetCursorsVtRatio(float ratio, int y) override;

    // ICommandTarget.
    bool OnCommand(unsigned int id) override;
    bool OnUpdateCommand(unsigned int id, CCmdUI& ui) override;

    // Drawing objects.
    CDSOCursor m_Cursor1;
    CDSOCursor m_Cursor2;
    CDSOInfo m_Info;
    CDSOParam m_Param;
    CDSOMoveBlock m_Block1; // CH1
    CDSOMoveBlock m_Block2; // CH2
    CDSOMoveBlock m_Block3; // Math
    CDSOMoveRail m_Rail;
    CDSOWaveform m_WfmCH1;
    CDSOWaveform m_WfmCH2;
    CDSOWaveform m_WfmMath;
    CDSOGraticule m_Graticule;

    // The instrument's settings as the last rebuild took them.
    tagWaveformParam m_wfmParam;
    int m_bPanPossible = 0;            // the scene is larger than the client
    int m_bPanMode = 0;                // the pan tool is chosen
    int m_nColorMode = 0;              // colour mode of the paint: 0 colour, 1 black and white
    int m_nUserColorMode = 0;          // the user's colour mode, taken by every screen paint
    int m_bShowTrigger = 1;            // the user's choice of trigger marks on CH1 and CH2
    CString m_strWfmPath = " ";        // the .wfm file the sheet shows; " " for none
    float m_fXStep = 0.0f;             // logical x units per sample
    CPoint m_ptZoomCenter;             // scene point kept at the centre by zooming, pixels
    float m_fZoom = 5.0f;              // zoom step, 1 to 36; 5 is 100 %
    std::atomic<int> m_bLive{0};       // the sheet follows the instrument
    std::atomic<int> m_nPointCount{0}; // points per channel trace
    std::atomic<int> m_nCapacity{0};   // points reserved per trace by SetWaveLength

protected:
    bool event(QEvent* event) override;
    void OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                         std::intptr_t lParam) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The mouse and the arrow keys (CSheetMouse).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // The record reads and writes the view's state.
    friend class CWfmFile;

    // The trace of index 0 (CH1), 1 (CH2) or 2 (Math), and its handle.
    CDSOWaveform& Trace(int index);
    CDSOMoveBlock& Block(int index);
    // A trace takes part, is shown by the user and by the control panel.
    bool Drawable(int index);
    // A channel trace takes part and the control panel shows it.
    bool IsOn(int index);
    void SetDefaults();
    QSize ClientSize() const;
    void ShowScaleBoxes(bool show);
    void ShowZoomText();
    // The zoom step to; the point kept at the centre scales from the step from.
    void ZoomTo(float from, float to);
    // Moves the scene so that m_ptZoomCenter lies at the client's centre.
    void CenterOnZoomPoint();
    void ResetZoomRatios();

    // The sheet can be seen: shown and not covered whole.
    bool IsShown() const;
    // Builds the traces from the record copied last when it has not been built yet.
    void BringTracesUpToDate();
    // The turn after a notice: builds the traces of the record taken, unless a paint or a
    // save has already, and repaints.
    void ShowTakenRecord();
    // Before the record is written: the traces as above, and the drawing objects as a
    // paint of them leaves them (rail, handles, scale block) when none has run since.
    void BringRecordUpToDate();
    void ShowMemoryError();

    // Steps of the rebuild. RebuildTraces is false, after the memory message, when the
    // points could not be stored.
    bool RebuildTraces();
    void TakeSettings();
    void SetEnableFlags();
    // False when the points could not be stored (out of memory).
    bool AddChannelPoints();
    void AddChannelPoints(int channel);
    // The logical x of the first `count` sample indexes at the present m_fXStep.
    std::span<const std::int32_t> SampleXs(std::size_t count);
    void UpdateChannelHandles();
    // Enables the handle of index alone and gives the rail its colour.
    void EnableBlockAlone(int index);
    void UpdateChannelScales();
    void BuildMathTrace();
    void AddMathPoints();
    // The traces hidden when the record was built that show now, built from it; false,
    // after the points built so far, when they could not be stored.
    bool AddShownAgainPoints();
    void AddSpectrumPoints();
    void UpdateMathScales();
    void UpdateReadout();
    void UpdatePivots();
    void StepProgress();

    // The frame's boxes.
    void FillVoltCombo(int channel);
    void FillTimeCombo();
    void FillFftCombos();
    void SelectChannelScales(int channel);
    void SetChannelReference(int channel, CDSOWaveform& trace);

    // Steps of the paint. The background (CSceneBackground) is the graticule and the area
    // around the screen on black; the scene (DrawScene) is what is drawn over it.
    void PrepareGraticule();
    void DrawBackground(QImage& image, QPoint scroll) const;
    void DrawForeground(QImage& image, QPoint scroll);
    void DrawScene(CDC& dc, long cx, long cy);
    void DrawXY(CDC& dc);
    void DrawYT(CDC& dc, long cx, long cy);
    void DrawTraces(CDC& dc);
    // The scale texts of the enabled traces; returns the show flag of the readout.
    int UpdateScaleTexts();
    void UpdateScaleBoxes();
    // The user chose a scale in a box of a sheet that is not live: the readout shows it.
    void OnScaleBoxChosen();
    void DrawBlocks(CDC& dc);
    // The enabled position handle (0 CH1, 1 CH2, 2 Math), or -1 for none.
    int EnabledBlock();
    // Moves the enabled handle off a trace that does not show; returns the handle it
    // enabled instead, or -1 when it moved none.
    int RepairEnabledBlock();
    // RepairEnabledBlock, with the boxes and the readout of the handle it enabled.
    void HandOnHiddenBlock();
    // What ShowChosenTraces does before the repaint.
    void TakeChosenTraces();
    void DrawRail(CDC& dc);
    void ShowStatus();

    // The context menu, built once, and where its commands go: the main frame's routing.
    QMenu& ContextMenu();
    void SendMenuCommand(unsigned int id);

    CChildFrame& m_frame;
    CLinkControl& m_views;
    IMainFrameHost* m_pHost;
    const CResourceLibrary& m_resources;
    CYTSheetDoc m_document{*this};
    CSheetRecord m_record;       // the newest record's copy
    bool m_bTracesStale = false; // the traces are older than m_record
    bool m_bSceneStale = true;   // no paint has run since the traces were last built
    // Per trace (CH1, CH2, Math): its points are not those of m_record, which was built
    // while the trace was off.
    std::array<bool, 3> m_bUnbuilt{};
    bool m_bShowChanged = false; // the show flags changed since the traces took them
    // Builds and repaints stale traces once the sheet comes into view.
    CShownWatch m_shownWatch{*viewport(), [this] {
                                 BringTracesUpToDate();
                                 Invalidate();
                             }};
    // Logical x of each sample index (0-based) at the step m_fSampleXStep.
    std::vector<std::int32_t> m_vecSampleX;
    float m_fSampleXStep = 0.0f;
    CSheetTraceScale m_scaleCH1{m_WfmCH1};
    CSheetTraceScale m_scaleCH2{m_WfmCH2};
    CSheetTraceScale m_scaleMath{m_WfmMath};
    CDeferredScroll m_scroll;
    QImage m_picture;              // the off-screen picture of the last paint
    CSceneBackground m_background; // m_picture's background
    QMenu* m_pContextMenu = nullptr;
    CShapedText m_xyModeText; // the XY display's caption as last drawn
    // What the frame's volts/div and time/div boxes hold, known between records.
    CComboChoices m_voltChoices;
    CComboChoices m_timeChoices;
    // The time/div choices of the model's table, converted once per table.
    std::vector<std::string> m_timeNames;
    QStringList m_timeTexts;

    // Interaction, bitmap export, printing and the Properties dialog work on the view's
    // objects and boxes.
    friend class CSheetMouse;
    friend class CWfmPropertiesDlg;
    // The export, print and Properties commands and the tool commands; false for others.
    bool OnOutputCommand(unsigned int id);
    bool OnUpdateOutputCommand(unsigned int id, CCmdUI& ui);

    CSheetMouse m_mouse{*this};
    CSheetExport m_export{*this};
    CSheetPrinter m_printer{*this};
};
