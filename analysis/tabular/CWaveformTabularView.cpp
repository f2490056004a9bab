/*
 * Lists either a copied instrument record or the pairs of a file, and m_bHasRecord decides which.
 * CopyNewRecord takes the samples and settings under the lock, ShowCopiedRecord repages if the
 * length changed, and ShowPage turns the samples of one page into pairs for the grid. ApplyRecord
 * instead fills m_pairs from a file and clears the flag, after which paging, printing and saving
 * read those pairs and compute nothing. Counts pass through Listable or ListedLines before they
 * size or index the pairs.
 */
#include "analysis/tabular/CWaveformTabularView.h"

#include "analysis/frame/AnalysisExport.h"
#include "analysis/frame/PrintedGrid.h"
#include "analysis/tabular/CTabularRecord.h"
#include "analysis/tabular/TabularExport.h"
#include "analysis/tabular/TabularGridLayout.h"
#include "analysis/tabular/TabularKind.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "shared/SharedState.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

using namespace ResourceIds;

// The pages a file can hold: those of the largest record.
const int kMaxPages = TabularPageCount(kTabularMaxPairs, kTabularWaveRows);

// Bounds a length before it sizes the pairs or the paging. The unbounded length stays in
// m_nPointCount, so comparing lengths still works for records longer than the limit.
int Listable(int count) {
    return std::clamp(count, 0, kTabularMaxPairs);
}

} // namespace

CWaveformTabularView::CWaveformTabularView(CChildFrame& frame, const AnalysisContext& context)
    : CAnalysisView(kTabularKind, frame, context), m_grid(this) {
    // Read once, so the counts set from it agree even if the shared length changes meanwhile.
    const int length = std::max(waveDataLen.load(), 0);
    m_nPointCount = length;
    m_nHeldCount = length;
    m_nPageCount = TabularPageCount(Listable(length), kTabularWaveRows);
    AllocPoints(length);
}

CWaveformTabularView::~CWaveformTabularView() = default;

// Grid ------------------------------------------------------------------------------------

void CWaveformTabularView::OnInitialUpdate() {
    // The third argument's product plus one is the number of the first line: page 3 of 3200 rows
    // starts at 6401.
    LayOutTabularGrid(m_grid, m_nRowsPerPage,
                      static_cast<long long>(m_nCurPage - 1) * m_nRowsPerPage + 1,
                      TabularTitlesOf(m_nSource));
    // The first record pages the frame for its length.
    m_nPagedCount = -1;
    m_grid.setGeometry(0, 0, width(), height());
}

void CWaveformTabularView::resizeEvent(QResizeEvent* event) {
    CAnalysisView::resizeEvent(event);
    m_grid.setGeometry(0, 0, event->size().width(), event->size().height());
    m_grid.Refresh();
}

// Changes only the source and page size; the grid keeps its lines until it is filled again.
// Sources out of range are ignored, which keeps m_nSource valid as an index into the record's
// scales.
void CWaveformTabularView::SetSource(int source) {
    if (source < kTabularCh1 || source > kTabularSpectrum) {
        return;
    }
    if (m_nSource == kTabularSpectrum && source != kTabularSpectrum) {
        // The record length may have changed while the spectrum was listed.
        m_nPagedCount = -1;
    }
    m_nSource = source;
    m_nRowsPerPage = TabularRowsPerPage(source);
}

// Empties the value columns only; the title rows and the line numbers in column 0 stay.
void CWaveformTabularView::ClearTable() {
    for (long row = kTabularFirstLineRow; row < m_grid.GetRows(); ++row) {
        m_grid.SetTextMatrix(row, 1, "");
        m_grid.SetTextMatrix(row, 2, "");
    }
}

// Does nothing for the spectrum, whose lines are filled when ShowCopiedRecord runs.
void CWaveformTabularView::FillTable() {
    if (m_nSource != kTabularSpectrum) {
        ShowPage();
    }
}

// Pairs and records -----------------------------------------------------------------------

void CWaveformTabularView::StopLive() {
    CChildFrame& frame = GetParentFrame();
    frame.m_bTableLive = 0;
    StopUpdate();
    frame.EnableSourceButtons(false);
}

// Sets the capacity as a number and drops the pairs held; ListedPairs makes room later, when lines
// are read.
void CWaveformTabularView::AllocPoints(int n) {
    m_pairs.clear();
    m_nPointCapacity = Listable(n);
}

// The array only grows here, so it can be longer than the lines listed, and callers must cut it to
// their own row count. Growing may move the pairs, so a span from an earlier call must not be used
// after this one.
std::span<TabularPair> CWaveformTabularView::ListedPairs() {
    if (const auto listed = static_cast<std::size_t>(ListedLines()); m_pairs.size() < listed) {
        m_pairs.resize(listed);
    }
    return m_pairs;
}

// The length counts as paged even when the spectrum is listed and the frame is not told; SetSource
// makes up for that by resetting m_nPagedCount when a channel is chosen again.
void CWaveformTabularView::SetPointCount(int n) {
    m_nHeldCount = std::max(n, 0);
    m_nPagedCount = m_nHeldCount;
    if (m_nSource == kTabularSpectrum) {
        return;
    }
    m_nRowsPerPage = kTabularWaveRows;
    GetParentFrame().SetRecordCount(Listable(m_nPagedCount));
}

void CWaveformTabularView::CopyNewRecord() {
    // Held to the end, so that the length, both channels and the settings come from the same
    // record.
    std::lock_guard lock(g_csLock);
    m_record.points = m_nPointCount.load();
    // With 5000 points announced and a depth of 4000, 4000 samples per channel are copied, while
    // the record still counts 5000 points.
    const int samples = Listable(std::min(m_record.points, g_DepthSize.load()));
    // The memory is kept while the sample count stays the same, so a run of equal records
    // allocates once. A failed allocation is noted as zero samples.
    if (static_cast<int>(Samples(0).size()) != samples || m_samples.RunCount() != 2) {
        m_record.samples = m_samples.Allocate({samples, samples}) ? samples : 0;
    }
    const unsigned char* shared[] = {ADBufferCH1, ADBufferCH2};
    for (int channel = 0; channel < 2; ++channel) {
        const std::span<unsigned char> copy = m_samples.Run(channel);
        if (shared[channel] != nullptr && !copy.empty()) {
            std::memcpy(copy.data(), shared[channel], copy.size());
        }
        m_record.scales[static_cast<std::size_t>(channel)] = {
            g_wfmParam.fTrigTimeBase, g_wfmParam.nTrigTimePos,
            static_cast<float>(g_wfmParam.llVoltDiv[channel]), g_wfmParam.sZeroLevel[channel],
            WaveDots.load()};
    }
    m_record.spectrum = {g_wfmParam.nFFTWindow, g_wfmParam.nFFTdBCenter, g_wfmParam.fFFTHzDiv};
    // A source other than 1 is taken as CH1, which keeps the channel a valid run index.
    m_record.fftChannel = g_wfmParam.nFFTSource == 1 ? 1 : 0;
    m_bHasRecord = true;
    m_bHasPairs = true;
}

// Views the copied bytes as signed values without converting them: a byte of 255 reads as -1. The
// span is valid until the sample memory is allocated again.
std::span<const signed char> CWaveformTabularView::Samples(int channel) const {
    const std::span<unsigned char> run = m_samples.Run(channel);
    return {reinterpret_cast<const signed char*>(run.data()), run.size()};
}

// Repages only when the length differs, so records of equal length leave the user on the page
// shown. The reset value -1 matches no record, as point counts are never negative, and so forces
// the paging.
bool CWaveformTabularView::ShowCopiedRecord() {
    if (m_record.points != m_nPagedCount) {
        SetPointCount(m_record.points);
    }
    ShowPage();
    return true;
}

// Computes just the pairs of the current page for a channel, or the whole list for a spectrum,
// then hands that slice to the grid. Before the first record or file there is nothing to list and
// the grid is left alone.
void CWaveformTabularView::ShowPage() {
    if (!m_bHasPairs) {
        return;
    }
    const bool spectrum = m_nSource == kTabularSpectrum;
    int rows = 0; // lines of the page that list a pair
    if (m_bHasRecord && spectrum) {
        // ListedLines is capped by the capacity, so a record of 500 points would otherwise leave
        // room for only 500 of the 1024 spectrum lines.
        m_nPointCapacity = std::max(m_nPointCapacity, kTabularSpectrumRows);
        // When no spectrum can be computed, the grid keeps the lines it had.
        if (!FillSpectrumPairs(m_record.spectrum, Samples(m_record.fftChannel), ListedPairs())) {
            return;
        }
        rows = kTabularSpectrumRows;
    } else if (m_bHasRecord) {
        rows = FillChannelPairs(m_record.scales[static_cast<std::size_t>(m_nSource)],
                                Samples(m_nSource), m_nCurPage, m_nRowsPerPage, ListedPairs());
    } else {
        rows = TabularPageRows(m_nCurPage, m_nRowsPerPage, ListedLines());
    }
    // The spectrum of a record always lies in the first lines.
    const std::size_t first =
        m_bHasRecord && spectrum
            ? 0
            : static_cast<std::size_t>(m_nCurPage - 1) * static_cast<std::size_t>(m_nRowsPerPage);
    const std::span<const TabularPair> pairs = ListedPairs();
    // The start is capped at the end of the array, so a page past the held pairs gives an empty
    // slice. Page 2 of a 5000-point record starts at pair 3200 and lists 1800.
    const std::span<const TabularPair> page = pairs.subspan(std::min(first, pairs.size()));
    const std::size_t listed = std::min(page.size(), static_cast<std::size_t>(std::max(rows, 0)));
    ShowTabularPairs(
        m_grid, m_nRowsPerPage,
        std::vector<TabularPair>(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(listed)),
        spectrum);
}

// Channel lines are limited by both the points held and the capacity, the spectrum by its fixed
// length and the capacity. Paging, export and print all take their limit from here.
int CWaveformTabularView::ListedLines() const {
    if (m_nSource == kTabularSpectrum) {
        return std::min(kTabularSpectrumRows, m_nPointCapacity);
    }
    return std::min(m_nHeldCount, m_nPointCapacity);
}

// File ------------------------------------------------------------------------------------

void CWaveformTabularView::StoreRecord(CArchive& ar) {
    CTabularRecord record;
    record.m_rcFrame = FrameRectForFile();
    record.m_nSource = m_nSource;
    record.m_nRowsPerPage = m_nRowsPerPage;
    // Load refuses page numbers out of range, so they are bounded before writing: page 5 of 3 is
    // stored as page 3.
    record.m_nPageCount = std::clamp(m_nPageCount, 1, kMaxPages);
    record.m_nCurrentPage = std::clamp(m_nCurPage, 1, record.m_nPageCount);
    record.m_cells = ReadTabularCells(m_grid, m_nRowsPerPage);
    record.m_pairs = StoredPairs();
    record.m_nPointCapacity = m_nPointCapacity;
    record.Store(ar);
}

// Works on a copy, so saving leaves m_pairs untouched. A channel record is computed in one call by
// asking for page 1 with a page size equal to the whole count. Otherwise the held pairs are copied
// and any shortfall stays zero.
std::vector<TabularPair> CWaveformTabularView::StoredPairs() const {
    const auto count = static_cast<std::size_t>(std::clamp(m_nHeldCount, 0, m_nPointCapacity));
    std::vector<TabularPair> pairs(count);
    if (m_bHasRecord && m_nSource != kTabularSpectrum) {
        FillChannelPairs(m_record.scales[static_cast<std::size_t>(m_nSource)], Samples(m_nSource),
                         1, static_cast<int>(count), pairs);
    } else {
        std::copy_n(m_pairs.begin(), std::min(count, m_pairs.size()), pairs.begin());
    }
    return pairs;
}

// Expects a record that passed the checks of Load, since its source indexes the frame's buttons.
// The source, page size and page are set first because the grid layout is made from them.
void CWaveformTabularView::ApplyRecord(const CTabularRecord& record) {
    m_nSource = record.m_nSource;
    m_nRowsPerPage = record.m_nRowsPerPage;
    m_nPageCount = record.m_nPageCount;
    m_nCurPage = record.m_nCurrentPage;
    LayOutTabularGrid(m_grid, m_nRowsPerPage,
                      static_cast<long long>(m_nCurPage - 1) * m_nRowsPerPage + 1,
                      TabularTitlesOf(m_nSource));
    ClearTable();
    WriteTabularCells(m_grid, record.m_cells);
    // Must come before the pairs are assigned, because it clears them.
    AllocPoints(record.m_nPointCapacity);
    m_pairs = record.m_pairs;
    m_nPointCount = static_cast<int>(record.m_pairs.size());
    m_nHeldCount = m_nPointCount.load();
    // Marks the length as already paged, as the page numbers come from the file.
    m_nPagedCount = m_nHeldCount;
    // From here on pages, prints and saves use the file's pairs; samples copied earlier no longer
    // count.
    m_bHasRecord = false;
    m_bHasPairs = true;
    ShowRecordInFrame(record);
}

void CWaveformTabularView::ShowRecordInFrame(const CTabularRecord& record) {
    CChildFrame& frame = GetParentFrame();
    QRadioButton* buttons[] = {frame.m_pCh1Button, frame.m_pCh2Button, frame.m_pFftButton};
    if (QRadioButton* chosen = buttons[record.m_nSource]; chosen != nullptr) {
        chosen->setChecked(true);
    }
    frame.EnableSourceButtons(false);
    frame.SetTableSource(record.m_nSource);
    frame.m_nCurPage = record.m_nCurrentPage;
    frame.m_nPageCount = record.m_nPageCount;
    if (record.m_nSource == kTabularSpectrum) {
        frame.m_bPageEditEnabled = 0;
        if (frame.m_pPageEdit != nullptr) {
            frame.m_pPageEdit->setEnabled(false);
        }
    }
    PlaceFrame(record.m_rcFrame);
    frame.UpdatePageButtons();
    frame.UpdatePageText();
}

// Commands ----------------------------------------------------------------------------------

bool CWaveformTabularView::OnKindCommand(unsigned int id) {
    if (id != ID_FILE_EXPORT) {
        return false;
    }
    OnExport();
    return true;
}

// Export is offered at all times, with or without a record; other commands return false and are
// left to the caller.
bool CWaveformTabularView::OnUpdateKindCommand(unsigned int id, CCmdUI& ui) {
    if (id != ID_FILE_EXPORT) {
        return false;
    }
    ui.Enable();
    return true;
}

// The text form writes the strings of the grid, so it matches the page on screen. The CSV form
// passes on the numeric pairs of that page, with the titles and the first row's texts.
void CWaveformTabularView::OnExport() {
    CString path;
    const ExportForm form = ChooseExportFile(path);
    if (form == ExportForm::None) {
        return;
    }
    const TabularTitles titles{m_grid.GetTextMatrix(1, 0), m_grid.GetTextMatrix(1, 1),
                               m_grid.GetTextMatrix(1, 2)};
    const std::vector<TabularCells> cells = ReadTabularCells(m_grid, m_nRowsPerPage);
    if (form == ExportForm::Text) {
        std::vector<CString> numbers;
        numbers.reserve(cells.size());
        for (int line = 0; line < m_nRowsPerPage; ++line) {
            numbers.push_back(m_grid.GetTextMatrix(kTabularFirstLineRow + line, 0));
        }
        WriteExportFile(path, TabularExportText(titles, numbers, cells));
        return;
    }
    const int listed = ListedLines();
    const int rows = TabularPageRows(m_nCurPage, m_nRowsPerPage, listed);
    // The row test comes first because a page past the listed lines would put the start of the
    // slice outside the array. With rows left, ListedPairs has grown far enough to hold them.
    const std::span<const TabularPair> page =
        rows > 0 ? std::span<const TabularPair>(ListedPairs())
                       .subspan(static_cast<std::size_t>(m_nCurPage - 1) *
                                    static_cast<std::size_t>(m_nRowsPerPage),
                                static_cast<std::size_t>(rows))
                 : std::span<const TabularPair>();
    const TabularCells firstRow = cells.empty() ? TabularCells{} : cells.front();
    WriteExportFile(path, TabularExportCsv(titles, firstRow, m_nSource == kTabularSpectrum, page));
}

// Printing ----------------------------------------------------------------------------------

int CWaveformTabularView::PrintPageCount(CDC&) {
    // The 1024 spectrum lines fill 25 pages of 40 and leave 24 lines for a 26th.
    return TabularPageCount(ListedLines(), kPrintLines);
}

// Printed pages are counted in 40 lines, independent of the page shown: page 3 covers pairs 80 to
// 119. For a channel record the pairs are computed into m_pairs on the way, so printing also fills
// pages never shown.
std::vector<TabularCells> CWaveformTabularView::PrintedLines(int page) {
    const bool spectrum = m_nSource == kTabularSpectrum;
    std::vector<TabularCells> cells;
    if (m_bHasRecord && !spectrum) {
        FillChannelPage(m_record.scales[static_cast<std::size_t>(m_nSource)], Samples(m_nSource),
                        page, kPrintLines, ListedPairs(), cells);
    } else {
        cells = TabularPageTexts(ListedPairs(), page, kPrintLines, ListedLines(), spectrum);
    }
    // Fits the list to the lines this page really has; a short last page is cut, and lines without
    // text print blank.
    cells.resize(static_cast<std::size_t>(TabularPageRows(page, kPrintLines, ListedLines())));
    return cells;
}

void CWaveformTabularView::DrawPrintPage(CDC& dc, const CPrintInfo& info) {
    const int page = info.m_nCurPage;
    const std::vector<TabularCells> cells = PrintedLines(page);
    const int lines = static_cast<int>(cells.size());
    CFlexGrid grid;
    LayOutTabularGrid(grid, lines, static_cast<long long>(page - 1) * kPrintLines + 1,
                      TabularTitlesOf(m_nSource));
    WriteTabularCells(grid, cells);
    const int width =
        CGridModel::ToPixels(grid.GetColWidth(0) + grid.GetColWidth(1) + grid.GetColWidth(2));
    // The title rows are added to the lines, and the height of row 0 is used for every row.
    const int height = CGridModel::ToPixels(grid.GetRowHeight(0)) * (lines + kTabularFirstLineRow);
    DrawPrintedGrid(dc, grid.Picture(TextEdges::Aliased), m_bPrintBW != 0, QSize(width, height));
}
