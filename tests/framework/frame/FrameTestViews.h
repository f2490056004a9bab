// Small views of each kind for the frame's tests: they record what the frame asks of them.
// The globals the frame reads and writes are saved and restored by CSavedFrameGlobals.
#pragma once

#include "framework/control/IAnalysisView.h"
#include "framework/frame/ILiveView.h"
#include "framework/frame/IMeasurementView.h"
#include "framework/frame/IScaledTrace.h"
#include "framework/frame/ITableGrid.h"
#include "framework/frame/ITabularView.h"
#include "framework/frame/IWaveSheetView.h"
#include "platform/CString.h"
#include "platform/qt/ICommandTarget.h"

#include <QWidget>

#include <map>
#include <set>
#include <utility>
#include <vector>

// A forward declaration is enough here, since the header only holds a reference to the frame.
class CMainFrame;

// The globals the frame uses, as they were; restored on destruction.
class CSavedFrameGlobals {
public:
    // Takes the snapshot, so the object must be created before the test changes any of these
    // globals.
    CSavedFrameGlobals();
    ~CSavedFrameGlobals();
    // Not copyable: a second object with the same snapshot would restore the globals again at its
    // own, possibly later, end of life.
    CSavedFrameGlobals(const CSavedFrameGlobals&) = delete;
    CSavedFrameGlobals& operator=(const CSavedFrameGlobals&) = delete;

private:
    int m_runThread;
    int m_readWfm;
    int m_acquireItems;
    int m_waveDataLen;
    int m_updateNum;
    unsigned int m_language;
    // Copied and written back under g_csLock, unlike the plain numbers above.
    CString m_runState;
};

// A view of any kind: live flag, start and stop counts, and the commands it handles
// itself (logged in order).
class CTestView : public QWidget, public ILiveView, public ICommandTarget {
public:
    explicit CTestView(LinkViewKind kind) : m_kind(kind) {}

    LinkViewKind Kind() const override { return m_kind; }
    bool IsLive() const override { return m_bLive; }
    // Counts every call, even when the view is already live, so a test can tell a redundant start
    // from a single one.
    void StartUpdate() override {
        m_bLive = true;
        ++m_nStarts;
    }
    void StopUpdate() override {
        m_bLive = false;
        ++m_nStops;
    }

    // Returns false for an id outside m_handled and leaves the log unchanged, so a test can see
    // that the view declined the command.
    bool OnCommand(unsigned int id) override;
    // Enables the item for a handled id; for any other it returns false and leaves ui untouched.
    // Update queries are not logged.
    bool OnUpdateCommand(unsigned int id, CCmdUI& ui) override;

    // Empty by default, so a new view declines every command until the test adds ids.
    std::set<unsigned int> m_handled; // ids the view takes itself
    std::vector<unsigned int> m_log;  // commands it took
    bool m_bLive = false;
    int m_nStarts = 0;
    int m_nStops = 0;

private:
    LinkViewKind m_kind;
};

// Keeps the last source set and the cleared columns in call order, with repeats, so both the order
// and the number of clears can be checked.
class CTestMeasurementView : public CTestView, public IMeasurementView {
public:
    CTestMeasurementView() : CTestView(LinkViewKind::Measurement) {}

    void SetSource(int source) override { m_nSource = source; }
    void ClearColumn(int column) override { m_clearedColumns.push_back(column); }

    int m_nSource = 0;
    std::vector<int> m_clearedColumns;
};

// One cell of the test grid.
struct TestCell {
    CString text;
    int alignment = 0;
    int pictureAlignment = 0;
    bool bold = false;
};

// An in-memory grid that stores only touched cells. It starts with 0 rows and 0 columns, and
// writes outside the current size are silently ignored, so SetRows and SetCols must come before
// the cell setters.
class CTestGrid : public ITableGrid {
public:
    void SetRows(int rows) override;
    void SetCols(int cols) override { m_nCols = cols; }
    void SetTextMatrix(int row, int col, const CString& text) override;
    void SetCellAlignment(int row, int col, int alignment) override;
    void SetCellPictureAlignment(int row, int col, int alignment) override;
    void SetCellFontBold(int row, int col, bool bold) override;

    // The cell, or an empty one outside the grid.
    TestCell Cell(int row, int col) const;

    int m_nRows = 0;
    int m_nCols = 0;

private:
    // Returns null outside the grid and otherwise creates the cell if needed. The pointer stays
    // valid until SetRows removes that row.
    TestCell* Find(int row, int col);

    // Keyed by {row, column}; SetRows relies on the row being first in the key.
    std::map<std::pair<int, int>, TestCell> m_cells;
};

class CTestTabularView : public CTestView, public ITabularView {
public:
    CTestTabularView() : CTestView(LinkViewKind::Tabular) {}

    void SetSource(int source) override { m_nSource = source; }
    void ClearTable() override { ++m_nClears; }
    void SetCurPage(int page) override { m_nCurPage = page; }
    void SetPageCount(int count) override { m_nPageCount = count; }
    // Depends on the last SetSource: source 2 gives 1024 rows, any other value, including the
    // initial 0, gives 3200. A test that checks paging must set the source first.
    int RowsPerPage() const override { return m_nSource == 2 ? 1024 : 3200; }
    void FillTable() override { ++m_nFills; }
    // Refers to the view's own grid, so it must not be used after the view is gone.
    ITableGrid& Grid() override { return m_grid; }

    int m_nSource = 0;
    int m_nClears = 0;
    int m_nCurPage = 0;
    int m_nPageCount = 0;
    int m_nFills = 0;
    CTestGrid m_grid;
};

// Holds plain values that the test sets up and the frame changes through the interface. The old
// scales have no setter here: they change only when a test assigns them, so setting a pre scale
// leaves them alone.
class CTestTrace : public IScaledTrace {
public:
    float GetPreHzScale() const override { return m_fPreHz; }
    void SetPreHzScale(float scale) override { m_fPreHz = scale; }
    float GetOldHzScale() const override { return m_fOldHz; }
    void SetHzRatio(float ratio) override { m_fHzRatio = ratio; }
    void SetHzScaleIndex(int index) override { m_nHzIndex = index; }
    float GetPreVtScale() const override { return m_fPreVt; }
    void SetPreVtScale(float scale) override;
    float GetOldVtScale() const override { return m_fOldVt; }
    int GetVtPosY() const override { return m_nPosY; }
    void SetVtRatio(float ratio) override { m_fVtRatio = ratio; }
    void SetVtScaleIndex(int index) override { m_nVtIndex = index; }

    float m_fPreHz = 0;
    float m_fOldHz = 0;
    float m_fHzRatio = 0;
    // Starts at -1 so that an index of 0 set by the frame differs from one never set; m_nVtIndex
    // does the same.
    int m_nHzIndex = -1;
    float m_fPreVt = 0;
    float m_fOldVt = 0;
    float m_fVtRatio = 0;
    int m_nVtIndex = -1;
    int m_nPosY = 0;
    // The position follows the display scale: y = 100 + the new scale / 1000.
    bool m_bPosFollowsScale = false;
};

// Logs zoom steps and cursor ratios in call order and counts redraws and scroll recalculations,
// without drawing anything.
class CTestSheetView : public CTestView, public IWaveSheetView {
public:
    CTestSheetView() : CTestView(LinkViewKind::WaveSheet) {}

    void SetZoom(float step) override { m_zooms.push_back(step); }
    void Invalidate() override { ++m_nInvalidates; }
    void RecalcScrollSizes() override { ++m_nRecalcs; }
    IScaledTrace* EnabledTrace() override { return m_pTrace; }
    int GetCursorType() const override { return m_nCursorType; }
    void SetCursorsHzRatio(float ratio) override { m_cursorHzRatios.push_back(ratio); }
    // Stores the ratio with the y passed in the same call, so a test can check which position went
    // with which ratio.
    void SetCursorsVtRatio(float ratio, int y) override { m_cursorVtRatios.push_back({ratio, y}); }

    std::vector<float> m_zooms;
    int m_nInvalidates = 0;
    int m_nRecalcs = 0;
    // Not owned. Null by default, which makes EnabledTrace report no trace; a trace set here must
    // outlive its use by the view.
    IScaledTrace* m_pTrace = nullptr;
    int m_nCursorType = 0;
    std::vector<float> m_cursorHzRatios;
    std::vector<std::pair<float, int>> m_cursorVtRatios;
};

// A view that is also registered with the main frame's view registry for its lifetime.
class CRegisteredView : public CTestView, public IAnalysisView {
public:
    explicit CRegisteredView(CMainFrame& mainFrame);
    ~CRegisteredView() override;

    // Both bases declare Kind and IsLive, so one override serves both and takes its answer from
    // CTestView. The qualified call is needed: an unqualified one would call this override again
    // without end.
    LinkViewKind Kind() const override { return CTestView::Kind(); }
    bool IsLive() const override { return CTestView::IsLive(); }
    HWND GetSafeHwnd() const override { return nullptr; }
    // Forwards to StopUpdate, so a stop through either interface clears the live flag and adds to
    // the same m_nStops.
    void StopLive() override { StopUpdate(); }
    int BufferCapacity() const override { return 0; }
    void SetDataLength(int) override {}
    int SampleCount() const override { return 0; }
    void SetRecordLength(int) override {}
    void OnWaveDataReady() override {}

private:
    // Used again by the destructor, so the frame must outlive the view.
    CMainFrame& m_mainFrame;
};
