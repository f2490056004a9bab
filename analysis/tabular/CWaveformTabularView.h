// CWaveformTabularView: the tabular data window - a record listed as numbers in a
// three-column grid inside the common analysis-window frame: for CH1 or CH2 one page of
// (line number, time, voltage) at a time, for the spectrum the 1024 lines of one channel's
// power spectrum as (line number, frequency, level). The child frame's source buttons and
// page controls drive it through ITabularView; its grid serves the frame as ITableGrid.
// The pair array (time in ns and voltage in uV, or frequency in mHz and level in dB, index
// = sample or line) and the page shown are the window's .dat file (CTabularRecord); the page
// shown is exported as text or CSV.
//
// Each new record is copied - both channels and the settings that give them meaning -
// under g_csLock into the window's own memory; then only the pairs of the page shown are
// computed, once per record (when the window shows, CAnalysisView), and the grid makes a
// row's texts from them when the row is first read: the rows in sight when they are
// painted, the others when scrolled to, exported or saved (the printed pages are formatted
// from the pairs). Pairs of other pages keep what they hold.
//
// Behaviour chosen where the plain design pages wrongly, lists another record or loses
// data:
// - Each window keeps its own page size: 3200 rows for CH1/CH2, 1024 for the spectrum, or
//   what its file stores.
// - A page change of a stopped window computes that page from the window's own copy of
//   its last record (not from the shared buffers, which may hold a newer record by then);
//   a window opened from a file pages through the file's pairs.
// - The receive thread only stores a new record length (SetRecordLength); the paging
//   follows it on the user-interface thread when the record arrives. The record held
//   keeps the point count it was copied with, so a length announced before a covered
//   window shows, saves or prints its waiting record changes none of its pages. While the
//   spectrum is listed it keeps its one page of 1024 lines and its own titles.
// - The pair array's capacity is a number the window keeps and saves; it holds only the
//   pairs its record or file needs (grown when a record, a page, an export or a print reads
//   them), so a window restored with a large capacity and few pairs takes no more memory
//   than its pairs.
// - Printing lays its pages out in a grid of its own, so the grid shown never changes;
//   pages never shown print the pairs of the window's record, and the spectrum prints on
//   ceil(1024 / 40) pages.
// - A save (the .dat file, and the window's record in a workspace) computes every pair of
//   the channel record it holds before writing them, as its print does. The plain design
//   wrote the pair array as it stood, zero on pages never shown, and the file reopened
//   listed those as samples of 0 s and 0 V. The layout, the texts of the page shown and
//   the pairs already computed from the record held are written as before; the spectrum
//   list, and a window opened from a file, write the pairs they hold. This work is done
//   at the save only, never per record.
//
// Threads: the user-interface thread, except SampleCount and SetRecordLength, which the
// receive thread calls while it holds g_csLock (the point count is atomic).
#pragma once

#include "analysis/frame/CAnalysisView.h"
#include "analysis/frame/CViewSampleMemory.h"
#include "analysis/tabular/CFlexTableGrid.h"
#include "analysis/tabular/TabularPage.h"
#include "framework/frame/ITabularView.h"
#include "libs/grid/CFlexGrid.h"

#include <array>
#include <atomic>
#include <span>
#include <vector>

class CTabularRecord;

class CWaveformTabularView : public CAnalysisView, public ITabularView {
public:
    static constexpr int kPrintLines = 40; // lines of a printed page
    // The record copy's reservation: two runs (CH1, CH2) of up to kTabularMaxPairs samples.
    static constexpr int kReservedPages =
        2 *
        ((kTabularMaxPairs + CViewSampleMemory::kPageBytes - 1) / CViewSampleMemory::kPageBytes);

    CWaveformTabularView(CChildFrame& frame, const AnalysisContext& context);
    ~CWaveformTabularView() override;

    // Grid layout for the source and page shown; fits the grid to the view.
    void OnInitialUpdate() override;

    // ITabularView.
    void SetSource(int source) override;
    void ClearTable() override;
    void SetCurPage(int page) override { m_nCurPage = page; }
    void SetPageCount(int count) override { m_nPageCount = count; }
    int RowsPerPage() const override { return m_nRowsPerPage; }
    void FillTable() override;
    ITableGrid& Grid() override { return m_tableGrid; }

    int GetSource() const { return m_nSource; }
    int GetCurPage() const { return m_nCurPage; }
    int GetPageCount() const { return m_nPageCount; }
    CFlexGrid& FlexGrid() { return m_grid; }
    const CFlexGrid& FlexGrid() const { return m_grid; }

    // The pairs the window holds (those of its record or file; zero where nothing was
    // computed yet); the pair array's pairs beyond them are zero.
    std::span<const TabularPair> Pairs() const { return m_pairs; }
    // The pair array becomes n pairs (0..kTabularMaxPairs), all zero; none is held yet.
    void AllocPoints(int n);
    // The record held has n points: it is listed, saved and printed with them and, unless
    // the spectrum is listed, the frame pages for them from page 1. The point count that
    // the next record is copied with (SampleCount) is the receive thread's.
    void SetPointCount(int n);

    // IAnalysisView. StopLive (the main frame's disconnect) also tells the frame that the
    // table no longer follows the instrument and disables its source buttons.
    void StopLive() override;
    int SampleCount() const override { return m_nPointCount.load(); }
    // Receive thread, under g_csLock: stores n; the paging follows with the record.
    void SetRecordLength(int n) override { m_nPointCount = n < 0 ? 0 : n; }

    // Shows a loaded record (a .dat file or a workspace entry): its source, page size,
    // pages, the texts of its page and its pairs; the frame shows the stored source
    // (checked, the source buttons disabled: a window read from a file keeps its source),
    // page and page count, and takes the stored place.
    void ApplyRecord(const CTabularRecord& record);

    // Printing: 40 lines a page (the spectrum's 1024 lines, or the record's samples).
    int PrintPageCount(CDC& dc) override;
    void DrawPrintPage(CDC& dc, const CPrintInfo& info) override;

protected:
    int HeldCapacity() const override { return m_nPointCapacity; }
    void SizeBuffers(int len) override { AllocPoints(len); }
    // Copies the shared record under g_csLock.
    void CopyNewRecord() override;
    bool ShowCopiedRecord() override;
    // The .dat payload.
    void StoreRecord(CArchive& ar) override;
    bool OnKindCommand(unsigned int id) override;
    bool OnUpdateKindCommand(unsigned int id, CCmdUI& ui) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The window's copy of its last record and the settings it was listed with.
    struct RecordCopy {
        int samples = 0;                           // per channel
        std::array<TabularChannelScale, 2> scales; // CH1, CH2
        TabularSpectrumScale spectrum;
        int fftChannel = 0; // 0 CH1, 1 CH2
        int points = 0;     // the point count announced when it was copied
    };

    void ShowRecordInFrame(const CTabularRecord& record);
    std::span<const signed char> Samples(int channel) const;
    // Computes the pairs of the page shown and gives the grid their texts to make on
    // demand; a loaded window shows its stored pairs instead.
    void ShowPage();
    // Lines listed on printed page `page` (1-based) and their texts; the pairs of a
    // window's record are computed first.
    std::vector<TabularCells> PrintedLines(int page);
    int ListedLines() const;
    // The pairs a save writes: those held, with every pair of a channel record computed.
    std::vector<TabularPair> StoredPairs() const;
    // The pairs held, grown first (zero) to the lines listed.
    std::span<TabularPair> ListedPairs();
    void OnExport();

    CFlexGrid m_grid;
    CFlexTableGrid m_tableGrid{m_grid};
    int m_nSource = kTabularCh1;
    int m_nRowsPerPage = kTabularWaveRows;
    int m_nCurPage = 1;   // 1-based
    int m_nPageCount = 1; // pages of the record
    std::atomic<int> m_nPointCount{0};
    int m_nPagedCount = 0;            // the point count the frame's paging was made for
    int m_nHeldCount = 0;             // points of the record or file held
    int m_nPointCapacity = 0;         // pairs of the pair array
    std::vector<TabularPair> m_pairs; // the pairs held: the first of the pair array
    CViewSampleMemory m_samples{kReservedPages};
    RecordCopy m_record;
    bool m_bHasRecord = false; // a record was copied (else the pairs are a file's or zero)
    bool m_bHasPairs = false;  // the pairs hold a record's or a file's values
};
