/*
 * Snapshots and restores the frame's globals around a test, and gives the fake views and grid the
 * little behaviour they need beyond recording calls. A fake view answers commands from its set of
 * handled ids, and the grid's setters all go through one bounds check before they write. A
 * registered view joins the main frame's registry when built and leaves it when destroyed.
 */
#include "tests/framework/frame/FrameTestViews.h"

#include "app/CMainFrame.h"
#include "platform/qt/CCmdUI.h"
#include "shared/SharedState.h"

#include <mutex>

CSavedFrameGlobals::CSavedFrameGlobals()
    : m_runThread(g_bRunThreadR), m_readWfm(g_ReadWfm), m_acquireItems(g_AcquireItemNum),
      m_waveDataLen(waveDataLen), m_updateNum(g_updateNum), m_language(g_nLanguage) {
    // Only the run state is read under the lock; the other globals are copied before it is taken.
    std::lock_guard lock(g_csLock);
    m_runState = g_wfmParam.strRunState;
}

CSavedFrameGlobals::~CSavedFrameGlobals() {
    g_bRunThreadR = m_runThread;
    g_ReadWfm = m_readWfm;
    g_AcquireItemNum = m_acquireItems;
    waveDataLen = m_waveDataLen;
    g_updateNum = m_updateNum;
    g_nLanguage = m_language;
    std::lock_guard lock(g_csLock);
    g_wfmParam.strRunState = m_runState;
}

bool CTestView::OnCommand(unsigned int id) {
    if (!m_handled.contains(id)) {
        return false;
    }
    m_log.push_back(id);
    return true;
}

bool CTestView::OnUpdateCommand(unsigned int id, CCmdUI& ui) {
    if (!m_handled.contains(id)) {
        return false;
    }
    ui.Enable();
    return true;
}

void CTestGrid::SetRows(int rows) {
    m_nRows = rows;
    // Dropped rows lose their contents, so growing again shows empty cells: SetRows(3) keeps rows
    // 0 to 2.
    std::erase_if(m_cells, [rows](const auto& cell) { return cell.first.first >= rows; });
}

TestCell* CTestGrid::Find(int row, int col) {
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) {
        return nullptr;
    }
    // operator[] creates a default cell on first access.
    return &m_cells[{row, col}];
}

void CTestGrid::SetTextMatrix(int row, int col, const CString& text) {
    if (TestCell* cell = Find(row, col)) {
        cell->text = text;
    }
}

void CTestGrid::SetCellAlignment(int row, int col, int alignment) {
    if (TestCell* cell = Find(row, col)) {
        cell->alignment = alignment;
    }
}

void CTestGrid::SetCellPictureAlignment(int row, int col, int alignment) {
    if (TestCell* cell = Find(row, col)) {
        cell->pictureAlignment = alignment;
    }
}

void CTestGrid::SetCellFontBold(int row, int col, bool bold) {
    if (TestCell* cell = Find(row, col)) {
        cell->bold = bold;
    }
}

TestCell CTestGrid::Cell(int row, int col) const {
    // Looks up without inserting, so reading a cell never adds one.
    const auto found = m_cells.find({row, col});
    return found == m_cells.end() ? TestCell{} : found->second;
}

void CTestTrace::SetPreVtScale(float scale) {
    m_fPreVt = scale;
    if (m_bPosFollowsScale) {
        // The cast truncates: a scale of 2500 gives 100 + 2 = 102.
        m_nPosY = 100 + static_cast<int>(scale / 1000.0f);
    }
}

CRegisteredView::CRegisteredView(CMainFrame& mainFrame)
    : CTestView(LinkViewKind::Measurement), m_mainFrame(mainFrame) {
    m_mainFrame.LinkControl().AddView(this);
}

CRegisteredView::~CRegisteredView() {
    // Runs while the base parts still exist, so the registry never holds a half-destroyed view.
    m_mainFrame.LinkControl().RemoveView(this);
}
