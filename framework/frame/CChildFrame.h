// CChildFrame: the frame of every analysis window (bus analysis, arithmetic, power
// spectrum, measurement, tabular data, waveform sheet). The template id given at
// construction picks the toolbar, the controls embedded in it and the initial size:
// - waveform sheet (134): the zoom box and the volts/div and time/div boxes, which
//   rescale the sheet's display only (nothing goes to the instrument);
// - measurement (132) and tabular (133): the CH1/CH2 (and, tabular, FFT) source buttons;
// - tabular (133): the page buttons, the page edit and the page count.
// Below the toolbar lies the view, below the view the status bar with the progress
// control. Run and Stop go to the view's live update by its kind (ILiveView); the source,
// page and scale controls act on the view through IMeasurementView, ITabularView and
// IWaveSheetView. Every control and toolbar item carries its command id as object name.
//
// Commands: a toolbar button or source or page button activates this window and goes
// through the main frame's routing (view, frame, main frame, application); a WM_COMMAND
// posted to the frame goes to its own view, then to the frame. The idle tick (CIdleTick)
// asks the state of each toolbar button (no answer disables it) and of the four page
// controls; the boxes and source buttons keep the state the code gives them.
//
// Behaviour chosen where the plain design loses data or misplaces windows:
// - Closing asks first; only Yes drops the pending new-waveform mark (g_ReadWfm).
//   CloseAtOnce closes without the question and leaves the mark as it is.
// - MoveToClientRect keeps a rectangle read from a file inside the area of the analysis
//   windows, at least kMinClientWidth x kMinClientHeight.
// - SetCustomVoltScale replaces only the custom entry it added itself, never a volts/div
//   choice; the volts/div box takes the custom value for that entry only.
// - A volts/div or time/div choice whose scale is 0 changes nothing.
// - The page box never shows a page that is not shown: Return in the box does what Go To
//   does, also while a single page leaves Go To disabled, so the page taken is written
//   back into the box, where the plain design left a typed "999" standing beside "/1".
//
// User-interface thread only. The frame reads g_bRunThreadR, waveDataLen and the run
// state in g_wfmParam (under g_csLock) and writes g_ReadWfm and g_AcquireItemNum. The rows
// of a tabular page follow the view's own page size (ITabularView::RowsPerPage).
#pragma once

#include "framework/frame/IMainFrameHost.h"
#include "platform/CRect.h"
#include "platform/qt/CActionStates.h"
#include "platform/qt/CMessageWindow.h"
#include "platform/qt/CommandRouting.h"
#include "platform/qt/ICommandTarget.h"

#include <QFont>
#include <QMargins>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

class CCmdUI;
class CIconButton;
class CPaneStatusBar;
class CResourceLibrary;
class ILiveView;
class IMeasurementView;
class ITabularView;
class IWaveSheetView;
class QAction;
class QButtonGroup;
class QCloseEvent;
class QComboBox;
class QEvent;
class QLabel;
class QLineEdit;
class QMainWindow;
class QProgressBar;
class QRadioButton;
class QToolBar;

class CChildFrame : public QMdiSubWindow,
                    public CMessageWindow,
                    public ICommandTarget,
                    public IChildFrame {
public:
    // Rows of one page of the tabular view, and of the FFT list.
    static constexpr int kRowsPerPage = 3200;
    static constexpr int kFftRows = 1024;
    // Smallest window MoveToClientRect leaves, pixels.
    static constexpr int kMinClientWidth = 160;
    static constexpr int kMinClientHeight = 120;
    // Size of a new window, pixels (the bus-analysis window fills the area instead).
    static constexpr int kDefaultWidth = 800;
    static constexpr int kDefaultHeight = 600;

    // resources: the texts of the run, kept by reference; templateId: the resource id of
    // the window kind (129 to 134); host: the main frame, or null. Both must outlive the
    // frame. When the link is up, Run is posted to the frame, so the window goes live as
    // soon as its view is set.
    CChildFrame(const CResourceLibrary& resources, int templateId, IMainFrameHost* host);
    // The view goes first, then the main frame checks whether views are left.
    ~CChildFrame() override;

    // Puts view below the toolbar; the frame owns it. A view takes part in the commands
    // when it is an ICommandTarget, in Run and Stop when it is an ILiveView.
    void SetView(std::unique_ptr<QWidget> view);
    // IChildFrame: the view, or null.
    QWidget* GetActiveView() const override;

    // ICommandTarget: the frame's own handlers only.
    bool OnCommand(unsigned int id) override;
    bool OnUpdateCommand(unsigned int id, CCmdUI& ui) override;
    // The idle update of the toolbar buttons and the page controls.
    void OnIdleUpdateCmdUI();

    // Services to the views.
    CPaneStatusBar* GetStatusBar() const { return m_StatusBar; }
    QProgressBar* GetProgressCtrl() const { return m_wndProgress; }
    // 0 time domain (time/div, volts/div), 1 frequency domain (frequency/div, dB/div).
    void SetDomainMode(int mode) { m_nDomainMode = mode; }
    // The probe factor of the channel shown, for the volts/div box.
    void SetVoltBaseParam(int probeFactor) { m_nVoltBaseParam = probeFactor; }
    // channel 0 CH1, 1 CH2; value: its volts/div, microvolts; fine: its fine-adjust word.
    // Nothing for channel 2 or fine 0; otherwise the value becomes the custom entry of the
    // volts/div box, replacing the custom entry added before (an entry of the same text
    // stays as it is).
    void SetCustomVoltScale(int channel, float value, int fine);
    // The volts/div box ends with the custom entry of SetCustomVoltScale.
    bool HasCustomVoltScale() const;
    // 0 CH1, 1 CH2, 2 FFT.
    void SetTableSource(int source) { m_nTableSource = source; }
    // rc: a window rectangle in screen coordinates as the views store it; moved into the
    // area of the analysis windows (see the header comment) and changed to where the
    // window now lies, in area coordinates.
    void MoveToClientRect(CRect& rc);
    // Page button flags and states from m_nCurPage and m_nPageCount.
    void UpdatePageButtons();
    // Page count "/N" and current page into their controls.
    void UpdatePageText();
    // Pages for a record of n rows, back to page 1.
    void SetRecordCount(int n);
    // The source buttons (those the window has) on or off.
    void EnableSourceButtons(bool enable);
    // Closes the window without the close question (File Close of the kinds whose window
    // closes at once); the window is deleted once control returns to the event loop.
    void CloseAtOnce();

    // Command handlers.
    void OnRun();
    void OnStop();
    void OnSourceCh1() { OnSourceChange(0); }
    void OnSourceCh2() { OnSourceChange(1); }
    void OnSourceFft() { OnSourceChange(2); }
    void OnFullScreen();
    void OnPagePrev();
    void OnPageNext();
    void OnPageGoto();
    // Selection changes of the zoom box and the two scale boxes.
    void OnZoomRatioChange();
    void OnVoltScaleChange();
    void OnTimeScaleChange();

    // Controls; null where the window kind has none. The waveform sheet fills, selects,
    // shows and hides the two scale boxes and writes the zoom box's text; the measurement
    // and tabular views check and enable the source buttons after loading a file.
    QComboBox* m_pZoomCombo = nullptr;     // 32302
    QComboBox* m_pVoltCombo = nullptr;     // 32306
    QComboBox* m_pTimeCombo = nullptr;     // 32307
    QRadioButton* m_pCh1Button = nullptr;  // 32821
    QRadioButton* m_pCh2Button = nullptr;  // 32822
    QRadioButton* m_pFftButton = nullptr;  // 32863
    CIconButton* m_pNextButton = nullptr;  // 59148
    CIconButton* m_pPrevButton = nullptr;  // 59147
    CIconButton* m_pGotoButton = nullptr;  // 59149
    QLineEdit* m_pPageEdit = nullptr;      // 59150
    QLabel* m_pPageCountText = nullptr;    // 59151
    CPaneStatusBar* m_StatusBar = nullptr; // panes 59143-59146
    QToolBar* m_wndToolBar = nullptr;
    QProgressBar* m_wndProgress = nullptr; // pane 0, 0 to 100

    // Enable states of the page controls, applied at idle time.
    int m_bNextEnabled = 1;
    int m_bPrevEnabled = 1;
    int m_bGotoEnabled = 1;
    int m_bPageEditEnabled = 1;

    int m_bTableLive = 0;      // the tabular view is live (Run); cleared by Stop and disconnect
    int m_nCurPage = 1;        // 1-based
    int m_nPageCount = 1;      // pages of kRowsPerPage rows
    int m_nVoltBaseParam = 10; // probe factor of the volts/div choices; 10 fits the first list
    int m_nDomainMode = 0;     // see SetDomainMode
    int m_nTemplateId;         // 129 to 134
    // Scale scratch of the enabled trace: acquisition and display scales, ns and
    // microvolts per division (mHz and dB in the frequency domain).
    float m_fOldHzScale = 250000.0f;
    float m_fOldVtScale = 5000.0f;
    float m_fPreHzScale = 250000.0f;
    float m_fPreVtScale = 5000.0f;
    int m_nTableSource = 0;          // 0 CH1, 1 CH2, 2 FFT
    float m_fCustomVoltScale = 0.0f; // volts/div of the custom entry, microvolts
    int m_bFullScreen = 0;

protected:
    bool event(QEvent* event) override;
    // Enter in the zoom box's edit field.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                         std::intptr_t lParam) override;

private:
    QSize InitialSize() const;
    void CreateToolBar();
    // Puts the control of command id into the toolbar; false when id is a button.
    bool EmbedControl(int id);
    void AddButton(int id);
    // The font of the three boxes of the waveform sheet.
    void SetComboFont();
    // The control embedded at the place of command id, or null when id is a button.
    QWidget* CreateEmbeddedControl(int id, int& width, QMargins& margins);
    QComboBox* CreateCombo(bool editable, std::span<const char* const> items, int selection);
    QRadioButton* CreateSourceButton(int id, const char* caption);
    CIconButton* CreatePageButton(int id);
    void CreateStatusBar();
    QString ToolTip(int id) const;

    // The view in each of its roles, or null.
    ILiveView* LiveView() const;
    IMeasurementView* MeasurementView() const;
    ITabularView* TabularView() const;
    IWaveSheetView* SheetView() const;

    std::vector<ICommandTarget*> OwnTargets();
    // A command from a control of this frame.
    void OnControlCommand(int id);

    void OnSourceChange(int source);
    void ChangeTabularSource(ITabularView& view, int source);
    // Sets the grid to rows + 2 rows of 3 columns, numbers the rows from first, and writes
    // the two bold headers.
    void NumberRows(ITabularView& view, int rows, long long first, const char* header1,
                    const char* header2);
    void SetCurrentPage(int page);
    void RenumberRows(int page);
    void ShowPage(int page);
    // Enter in the zoom box: true when the text was taken.
    bool OnZoomEditEnter();
    void ApplyZoom(float step);

    const CResourceLibrary& m_resources;
    IMainFrameHost* m_pHost;
    QMainWindow* m_pInner; // holds toolbar, view and status bar
    QPointer<QWidget> m_pView;
    // The view as command target and as live view, worked out when it is set (the refresh
    // asks them for every command); read only while m_pView lives, and dropped before the
    // view is destroyed.
    ICommandTarget* m_pViewTarget = nullptr;
    ILiveView* m_pLiveView = nullptr;
    QButtonGroup* m_pSourceGroup = nullptr;
    std::map<int, QAction*> m_buttons;      // toolbar buttons by command id
    CActionStates m_buttonStates;           // the same buttons, refreshed by the idle tick
    std::map<int, QWidget*> m_idleControls; // page controls by command id
    QFont m_fontCombo;
    QRect m_rcRestore;           // geometry before full screen, area coordinates
    bool m_bCloseAtOnce = false; // the close under way skips the question
};
