/*
 * Turns a copied waveform record into measured texts and shows them in a grid. CopyNewRecord takes
 * samples and settings into the window's own memory under the lock; ShowCopiedRecord measures that
 * copy later and passes the texts to SetValueTexts. A record from a file skips the measuring and
 * enters through SetStoredTexts. Saving reads the kept texts, the exports read the grid and the
 * kept numbers, and printing draws the grid. OnInitialUpdate builds the grid and the sizes that
 * showing and printing rely on.
 */
#include "analysis/measurement/CWaveformMeasurementView.h"

#include "analysis/MeasureTextNumbers.h"
#include "analysis/frame/PrintedGrid.h"
#include "analysis/measurement/CMeasureExport.h"
#include "analysis/measurement/CMesFile.h"
#include "analysis/measurement/MeasurePictograms.h"
#include "analysis/measurement/MeasurementKind.h"
#include "framework/resources/ResourceIds.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/CPrintInfo.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QResizeEvent>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

namespace {

using namespace ResourceIds;

// Grid rows shown with their pictograms and names, and the rows of the grid's size.
constexpr int kGridSizeRows = 27;
constexpr float kTitleFontSize = 15.0f;
constexpr int kScreenDpi = 96;
constexpr int kTwipsPerInch = 1440;

// 1440 twips per inch at 96 dots make 15 twips a pixel, and the division cuts the rest: 310 twips
// give 20 pixels.
int ToPixels(long twips) {
    return static_cast<int>(twips * kScreenDpi / kTwipsPerInch);
}

} // namespace

CWaveformMeasurementView::CWaveformMeasurementView(CChildFrame& frame,
                                                   const AnalysisContext& context)
    : CAnalysisView(kMeasurementKind, frame, context), m_grid(this) {
    // A negative shared length counts as 0. The same number serves as sample count and byte count,
    // as a sample is one byte.
    const int length = std::max(waveDataLen.load(), 0);
    SetSampleCount(length);
    AllocDataBuffer(length);
}

CWaveformMeasurementView::~CWaveformMeasurementView() = default;

// Grid ------------------------------------------------------------------------------------

void CWaveformMeasurementView::OnInitialUpdate() {
    m_grid.SetRows(kGridRows);
    m_grid.SetCols(kGridCols);
    m_grid.SetFixedRows(kFirstItemRow);
    m_grid.SetFixedCols(1);
    for (int col = 0; col < kGridCols; ++col) {
        m_grid.SetFixedAlignment(col, CGridModel::kCenterCenter);
    }
    m_grid.SetRow(0);
    // SetRow and SetCol choose the cell that the following SetText and SetCell calls act on, so
    // they must come first. Column 0 of the title row is left without text.
    for (int col = 1; col < kGridCols; ++col) {
        m_grid.SetCol(col);
        m_grid.SetCellFontSize(kTitleFontSize);
        m_grid.SetText(szAppName);
    }
    m_grid.SetMergeRow(0, true);
    m_grid.SetMergeCells(1);
    const char* headings[] = {LanguageText(szFigure), LanguageText(szType), LanguageText(szValue)};
    m_grid.SetRow(1);
    for (int col = 0; col < kGridCols; ++col) {
        m_grid.SetCol(col);
        m_grid.SetCellFontBold(true);
        m_grid.SetText(headings[col]);
    }
    m_grid.SetRowHeight(-1, kRowHeight);
    m_grid.SetColWidth(1, kColumnWidth);
    m_grid.SetColWidth(2, kColumnWidth);
    for (int item = 0; item < kItemCount; ++item) {
        m_grid.SetRow(kFirstItemRow + item);
        m_grid.SetCol(0);
        m_grid.SetCellPictureAlignment(CGridModel::kCenterCenter);
        m_grid.SetCellPicture(MeasurePictogram(item));
        m_grid.SetCol(1);
        m_grid.SetCellAlignment(CGridModel::kLeftCenter);
        m_grid.SetText(MesItem[item][Language()]);
        m_grid.SetCol(kValueColumn);
        m_grid.SetCellAlignment(CGridModel::kCenterCenter);
    }
    m_nGridWidth = ToPixels(m_grid.GetColWidth(0) + m_grid.GetColWidth(1) + m_grid.GetColWidth(2));
    // The row height is cut to whole pixels before it is multiplied: rows of 310 twips give 20 *
    // 27 = 540 pixels, not 558. Row 0 stands for all rows, so this holds only while they are
    // equally high.
    m_nGridHeight = ToPixels(m_grid.GetRowHeight(0)) * kGridSizeRows;
    m_grid.setGeometry(0, 0, width(), height());
}

void CWaveformMeasurementView::resizeEvent(QResizeEvent* event) {
    CAnalysisView::resizeEvent(event);
    m_grid.setGeometry(0, 0, event->size().width(), event->size().height());
    m_grid.Refresh();
}

void CWaveformMeasurementView::SetSource(int source) {
    // Other values are ignored and the old source stays, because CopyRecord uses m_nSource as an
    // index into the per-channel settings.
    if (source == 0 || source == 1) {
        m_nSource = source;
    }
}

void CWaveformMeasurementView::ClearColumn(int column) {
    for (int item = 0; item < kItemCount; ++item) {
        m_grid.SetTextMatrix(kFirstItemRow + item, column, "");
    }
}

void CWaveformMeasurementView::SetValueTexts(const std::array<CString, kItemCount>& texts) {
    // The texts are kept without the unit, and "/us" is added only to what the grid shows: "2.5"
    // is stored as it is and shown as "2.5/us". Saving and reading back therefore never doubles
    // the unit.
    m_strValues = texts;
    for (int item = 0; item < kItemCount; ++item) {
        CString shown = m_strValues[static_cast<std::size_t>(item)];
        if (item == kSlewRateItem && shown != "?") {
            shown += "/us";
        }
        m_grid.SetTextMatrix(kFirstItemRow + item, kValueColumn, shown);
    }
}

void CWaveformMeasurementView::SetStoredTexts(const std::array<CString, kItemCount>& texts) {
    SetValueTexts(texts);
    // The record holds no numbers, so they are read back from the texts for the CSV export;
    // g_mesValue is left alone.
    m_values = MeasureTextValues(texts);
}

// Samples ---------------------------------------------------------------------------------

void CWaveformMeasurementView::SetSampleCount(int n) {
    // m_nSampleCount is the length for records to come, m_nRecordSamples that of the record held.
    // Here both are set alike; CopyRecord brings the second up to date with each copy.
    m_nSampleCount = std::max(n, 0);
    m_nRecordSamples = m_nSampleCount.load();
}

void CWaveformMeasurementView::AllocDataBuffer(int len) {
    const int bytes = std::clamp(len, 0, kMaxBufferBytes);
    // When memory is refused the length becomes 0 and the run is empty, so CopyRecord then copies
    // no samples.
    m_nBufferLength = m_samples.Allocate({bytes}) ? bytes : 0;
    // Allocate has freed the bytes that m_record.samples points to, so a copy that waits must not
    // be measured any more.
    DropWaitingRecord();
}

MeasureRecord CWaveformMeasurementView::CopyRecord() {
    const std::span<unsigned char> buffer = m_samples.Run(0);
    MeasureRecord record;
    // The record only borrows the window's buffer: it stays valid until AllocDataBuffer, and the
    // next copy overwrites its samples.
    record.samples = reinterpret_cast<const signed char*>(buffer.data());
    // One lock spans the samples, their count and the scale settings, so that the link cannot
    // change some of them between the reads.
    std::lock_guard lock(g_csLock);
    m_nRecordSamples = m_nSampleCount.load();
    const unsigned char* shared = m_nSource == 0 ? ADBufferCH1 : ADBufferCH2;
    // The smallest of announced length, own buffer and store depth bounds the copy on both sides:
    // 5000 samples announced, a buffer of 4096 and a depth of 10000 copy 4096.
    int n = std::min(
        {m_nSampleCount.load(), static_cast<int>(buffer.size()), std::max(g_DepthSize.load(), 0)});
    if (shared == nullptr || n < 0) {
        n = 0;
    }
    if (n > 0) {
        std::memcpy(buffer.data(), shared, static_cast<std::size_t>(n));
    }
    record.count = n;
    record.voltsPerDiv = static_cast<float>(g_wfmParam.llVoltDiv[m_nSource]);
    record.zero = g_wfmParam.sZeroLevel[m_nSource];
    record.timePerDiv = g_wfmParam.fTimeDiv;
    record.waveDots = WaveDots.load();
    record.runState = g_wfmParam.strRunState;
    return record;
}

void CWaveformMeasurementView::CopyNewRecord() {
    m_record = CopyRecord();
}

bool CWaveformMeasurementView::ShowCopiedRecord() {
    // Measure works on copies, so running out of memory leaves the window's texts and numbers as
    // they were. When it returns false the old numbers stay, but the texts it left are still
    // shown.
    MeasureTexts texts = m_strValues;
    tagMeasureValue values = m_values;
    try {
        if (m_computation.Measure(m_record, values, texts)) {
            m_values = values;
            g_mesValue = values;
        }
    } catch (const std::bad_alloc&) {
        CDialogService::Current().MessageBox("error", CString(), MB_OK);
        return false;
    }
    SetValueTexts(texts);
    return true;
}

// File and commands -------------------------------------------------------------------------

void CWaveformMeasurementView::StoreRecord(CArchive& ar) {
    CMesFile::Store(*this, ar);
}

bool CWaveformMeasurementView::OnKindCommand(unsigned int id) {
    if (id != ID_FILE_EXPORT) {
        return false;
    }
    CMeasureExport::OnExport(*this);
    return true;
}

bool CWaveformMeasurementView::OnUpdateKindCommand(unsigned int id, CCmdUI& ui) {
    if (id != ID_FILE_EXPORT) {
        return false;
    }
    ui.Enable();
    return true;
}

// Printing ----------------------------------------------------------------------------------

int CWaveformMeasurementView::PrintPageCount(CDC& dc) {
    const SheetPageGrid grid = PageGridFor(dc, m_nGridWidth, m_nGridHeight);
    // The pages across and down are multiplied, so 2 by 3 gives 6; a product of 0 still prints one
    // page.
    return std::max(grid.across * grid.down, 1);
}

void CWaveformMeasurementView::DrawPrintPage(CDC& dc, const CPrintInfo&) {
    // The grid is scrolled back to its first item before its picture is taken, and it stays there
    // after printing.
    m_grid.SetTopRow(kFirstItemRow);
    const int outlineHeight = ToPixels(m_grid.GetRowHeight(0)) * kGridRows;
    DrawPrintedGrid(dc, m_grid.Picture(TextEdges::Aliased), m_bPrintBW != 0,
                    QSize(m_nGridWidth, outlineHeight));
}
