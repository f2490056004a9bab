// CWaveformMeasurementView: the measurement window - the 25 waveform parameters of one
// channel (CH1 or CH2) in a three-column grid of pictograms, names and values, inside the
// common analysis-window frame. Each new record is copied from the shared channel buffer
// under g_csLock, measured once, stored as the program's shared results (g_mesValue) and
// as the window's 25 value texts, and shown in the grid's value column. The value texts,
// the source and the sizes are the window's .mes file (CMesFile); the texts and the
// window's own numbers are exported as text or CSV (CMeasureExport).
//
// Behaviour chosen where the plain design reads past a buffer or divides by zero:
// - The copy takes min(sample count, buffer length, the samples the shared buffer holds)
//   samples; a record longer than the 1 MiB reservation is measured over its first
//   1 MiB.
// - The copy is taken under g_csLock and the measuring runs on the copy after the lock
//   is left, so the receive thread never waits for a computation.
// - A window that does not show measures its newest copy when it shows, or when its
//   .mes file, a workspace or the CSV export reads the numbers (CAnalysisView). A new
//   record length sizes the buffer only when the next record is copied (CAnalysisView),
//   so the copy that waits is measured whole, whatever length was announced meanwhile.
// - The window keeps the numbers of its own last measurement, which its CSV export
//   writes (g_mesValue holds those of whichever window measured last). Opened from a
//   .mes file or a workspace, which hold only the value texts, it keeps the numbers its
//   texts read back (MeasureTextNumbers) until it measures, so that its CSV shows what it
//   shows rather than zeros.
// - A record that cannot be measured (roll mode, no samples) shows "?" for every item
//   and leaves the numbers as they were; one without volts/div or without samples per
//   division shows what it defines (CMeasurementComputation).
//
// Threads: the user-interface thread, except SampleCount and SetRecordLength, which the
// receive thread calls while it holds g_csLock (the sample count is atomic).
#pragma once

#include "analysis/CMeasurementComputation.h"
#include "analysis/frame/CAnalysisView.h"
#include "analysis/frame/CViewSampleMemory.h"
#include "framework/frame/IMeasurementView.h"
#include "libs/grid/CFlexGrid.h"
#include "platform/CString.h"
#include "shared/FenwoldTypes.h"

#include <array>
#include <atomic>

class CMeasureExport;

class CWaveformMeasurementView : public CAnalysisView, public IMeasurementView {
public:
    // Grid shape and rows (0-based).
    static constexpr int kGridRows = 52;
    static constexpr int kGridCols = 3;
    static constexpr int kFirstItemRow = 2;
    static constexpr int kItemCount = 25;
    static constexpr int kValueColumn = 2;
    static constexpr int kSlewRateItem = 24;
    static constexpr int kRowHeight = 300;    // twips
    static constexpr int kColumnWidth = 2880; // twips, columns 1 and 2
    // The sample buffer's reservation: 256 pages of 4096 bytes.
    static constexpr int kReservedPages = 256;
    static constexpr int kMaxBufferBytes = kReservedPages * CViewSampleMemory::kPageBytes;

    CWaveformMeasurementView(CChildFrame& frame, const AnalysisContext& context);
    ~CWaveformMeasurementView() override;

    // Grid shape, titles, headings, names and pictograms; fits the grid to the view.
    void OnInitialUpdate() override;

    // IMeasurementView: the channel (0 CH1, 1 CH2; other values are ignored) and the
    // emptying of a column of the item rows.
    void SetSource(int source) override;
    void ClearColumn(int column) override;
    int GetSource() const { return m_nSource; }

    // Sizes the sample buffer for len bytes (kept within the reservation), zero-filled;
    // the sample count stays; a copied record that waits is forgotten (a loaded file
    // replaces it; a new record length reaches the buffer only just before the next
    // record is copied, see CAnalysisView).
    void AllocDataBuffer(int len);
    // The sample count becomes len (the new record length). Receive thread, g_csLock held.
    void ResetDataLen(int len) { m_nSampleCount = len < 0 ? 0 : len; }

    // IAnalysisView.
    int SampleCount() const override { return m_nSampleCount.load(); }
    void SetRecordLength(int n) override { ResetDataLen(n); }

    // Value texts of items 0..24 as measured or loaded (without the grid's "/us").
    const std::array<CString, kItemCount>& ValueTexts() const { return m_strValues; }
    // Takes the texts and shows them in the value column.
    void SetValueTexts(const std::array<CString, kItemCount>& texts);
    // Takes the texts of a file and shows them; the numbers become those the texts read
    // back (0 where a text shows none).
    void SetStoredTexts(const std::array<CString, kItemCount>& texts);
    // The numbers of the window's last measurement (all 0 before the first), or those of
    // the texts of the file it was opened from until it measures.
    const tagMeasureValue& Values() const { return m_values; }
    // The sample count as a loaded file restores it (also that of the record held).
    void SetSampleCount(int n);
    // What the .mes file stores: the sample count the record held was copied with (the
    // window's count at creation or loading until a record comes), and the buffer length
    // it lies in.
    int RecordSampleCount() const { return m_nRecordSamples; }
    int BufferLength() const { return m_nBufferLength; }

    CFlexGrid& Grid() { return m_grid; }
    const CFlexGrid& Grid() const { return m_grid; }
    // The grid's size at 96 pixels per inch: three columns, 27 rows.
    int GridWidth() const { return m_nGridWidth; }
    int GridHeight() const { return m_nGridHeight; }

    // Printing: the page grid for the grid's size on the printer, and the page body (the
    // grid's picture from row 2 and an outline of its 52 rows).
    int PrintPageCount(CDC& dc) override;
    void DrawPrintPage(CDC& dc, const CPrintInfo& info) override;

protected:
    int HeldCapacity() const override { return m_nBufferLength; }
    void SizeBuffers(int len) override { AllocDataBuffer(len); }
    void CopyNewRecord() override;
    bool ShowCopiedRecord() override;
    // The .mes payload (CMesFile::Store).
    void StoreRecord(CArchive& ar) override;
    bool OnKindCommand(unsigned int id) override;
    bool OnUpdateKindCommand(unsigned int id, CCmdUI& ui) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Copies the record of the source channel and its settings under g_csLock.
    MeasureRecord CopyRecord();

    CFlexGrid m_grid;
    int m_nSource = 0;      // 0 CH1, 1 CH2
    MeasureRecord m_record; // the last copy, its samples in m_samples
    std::atomic<int> m_nSampleCount{0};
    int m_nBufferLength = 0;  // bytes committed in the sample buffer
    int m_nRecordSamples = 0; // the sample count of the record held
    CViewSampleMemory m_samples{kReservedPages};
    std::array<CString, kItemCount> m_strValues;
    tagMeasureValue m_values{};
    CMeasurementComputation m_computation;
    int m_nGridWidth = 0;  // pixels
    int m_nGridHeight = 0; // pixels
};
