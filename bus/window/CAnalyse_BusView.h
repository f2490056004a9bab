// CAnalyse_BusView: the bus-analysis window's view in the analysis-window frame. Its form
// holds the input pane (raw CH1 and CH2 with the two cursors), the analyse pane (logic
// traces, bits, frames) and the settings area beside the analyse pane; it draws the
// channel tags down the left edge and a time ruler under each pane. It keeps the window's
// own settings (time and volts per division, ruler span, thresholds, tag colours) and
// turns the panel's threshold texts into the digitizer's thresholds.
//
// Its file (.bus) and its workspace record (tag 6) are CBusFileRecord; a record applies in
// the order of the stream: layout and view, input record, analysis (with the record's own
// samples per division, record length / 16, and its thresholds), settings, frame place.
//
// Behaviour chosen where the plain design loses or hides data: Save As writes the .bus
// stream under a new name; a received record longer than the buffers is cut to them; a
// loaded file's cursors can be grabbed where they are drawn. A change of the record length
// follows the rule of every analysis window (CAnalysisView): the new length is noted, and
// both panes' buffers are sized for it (SizeBuffers) just before the next record is copied
// into them, so that a window covered or minimised meanwhile shows, saves, exports and
// prints the newest whole record it took, and its file gives that record's capacity. The
// length a transfer announces (SetRecordLength) changes nothing: the record's own length
// comes with its samples. The plain design sized the panes at the change, zeroing the
// record, and set its count from the announced length, so the window showed and saved an
// empty or cut record until the next one came.
//
// Threads: the user-interface thread, except what CAnalysisView lets the receive thread
// call under g_csLock (SampleCount, an atomic of the input record; SetRecordLength, which
// does nothing).
#pragma once

#include "analysis/frame/CAnalysisView.h"
#include "bus/CBusFileRecord.h"
#include "bus/print/BusPrinting.h"
#include "bus/window/BusWindowLayout.h"

#include <QImage>

class CAnalyseView;
class CBusPropertyDlg;
class CBusSetupDlg;
class CInputView;
class QFrame;
class QPainter;
class QScrollArea;

class CAnalyse_BusView : public CAnalysisView {
public:
    // The four tags: CH1, CH2, Res1, Res2.
    enum Tag { kTagCH1, kTagCH2, kTagRes1, kTagRes2, kTagCount };

    CAnalyse_BusView(CChildFrame& frame, const AnalysisContext& context);
    ~CAnalyse_BusView() override;

    CInputView& InputView() const { return *m_pInput; }
    CAnalyseView& AnalyseView() const { return *m_pAnalyse; }
    CBusPropertyDlg& PropertyDlg() const { return *m_pPropertyDlg; }
    CBusSetupDlg& SetupDlg() const { return *m_pSetupDlg; }
    // The frame of the settings area, which holds the setup panel.
    QFrame& SettingsArea() const { return *m_pSettingsFrame; }
    const tagBusLayout& Layout() const { return m_layout; }
    bool SettingsShown() const { return m_bSettingsShown; }

    // Lays the three frames out for the available size and rebuilds the tags.
    void OnInitialUpdate() override;
    // Shows a record read from a .bus file or a workspace.
    void ApplyRecord(const CBusFileRecord& record);
    // The window as its file stores it.
    void FillRecord(CBusFileRecord& record) const;

    int SampleCount() const override;
    void SetRecordLength(int n) override;
    // One page in the printer's own dots, with its own header (no common frame).
    bool OwnsPrintedPage() const override { return true; }
    void DrawPrintPage(CDC& dc, const CPrintInfo& info) override;
    // What the page and the exported bitmap show.
    tagBusPrintSource PrintSource() const;
    // ID_FILE_EXPORT: the bitmap of the analyse pane with its tags and ruler.
    void ExportBitmap();

    // The tags and the rulers, in form pixels.
    void DrawDecorations(QPainter& painter) const;
    // Shows or hides the settings area; the analyse pane takes the room.
    void ToggleSettingsArea();
    const QImage& TagImage(int tag) const { return m_tagImage[tag]; }

    float m_fTimePerDiv = 10000.0F;             // ns
    float m_fVoltDiv[2] = {10000.0F, 10000.0F}; // CH1, CH2, uV
    double m_dRulerStart = 0.0;                 // ns
    double m_dRulerEnd = 0.0;                   // ns
    int m_nThresholdMode = 0;                   // 0 default area, 1 custom area
    double m_dPositiveThreshold = 0.0;          // uV, magnitude
    double m_dNegativeThreshold = 0.0;          // uV, magnitude
    int m_nThresholdSign[2] = {1, 1};           // [0] negative, [1] positive: 1 no minus
    COLORREF m_crTag[kTagCount] = {RGB(255, 255, 0), RGB(0, 206, 206), RGB(255, 0, 0),
                                   RGB(0, 255, 255)};

protected:
    // Copies the record and its settings under g_csLock and follows the time base in the
    // setup panel; digitizing, decoding and drawing wait for ShowCopiedRecord.
    void CopyNewRecord() override;
    bool ShowCopiedRecord() override;
    // The input pane's capacity; sizing empties the input pane's buffers and the analyse
    // pane's trace buffers for len samples.
    int HeldCapacity() const override;
    void SizeBuffers(int len) override;
    void StoreRecord(CArchive& ar) override;
    bool OnKindCommand(unsigned int id) override;
    bool OnUpdateKindCommand(unsigned int id, CCmdUI& ui) override;
    void OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                         std::intptr_t lParam) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The available size: the frame's width, and its height less 60.
    void TakeAvailableSize();
    void PlaceFrames();
    void RedrawTags();
    void BuildTag(int tag);
    CString TagText(int tag) const;
    CString BusName() const;
    void SetTagColor(COLORREF colour, const CString& name);
    void SetThreshold(int code, const CString& text);
    void SetRuler(bool start, const CString& text);

    QScrollArea* m_pScroll;
    QWidget* m_pForm;
    QFrame* m_pInputFrame;
    QFrame* m_pAnalyseFrame;
    QFrame* m_pSettingsFrame;
    CInputView* m_pInput;
    CAnalyseView* m_pAnalyse;
    CBusPropertyDlg* m_pPropertyDlg;
    CBusSetupDlg* m_pSetupDlg;
    tagBusLayout m_layout;
    bool m_bRulersStale = false; // the time base changed since the rulers were drawn
    int m_nAvailableWidth = 0;
    int m_nAvailableHeight = 0;
    bool m_bSettingsShown = true;
    QImage m_tagImage[kTagCount];
};
