// CVirtualKeyboardDlg: the virtual front panel, a modal dialog that copies the
// instrument's front panel: the mirrored screen (CLCDCtrl) at the left and one button for
// each of the 59 keys and knob directions at the right. A click presses that key on the
// instrument (CMD_KEY_PRESS with the key's position from the key table g_VKTable); a knob
// button held down repeats its key on every tick of the 50 ms key-repeat timer. While
// open the panel asks for the instrument's screen (CMD_READ_SCREEN) whenever the last
// image has ended (g_bGetUI), and on the same 50 ms tick releases the command channel's
// hand-shake (g_bSend), so key presses and screen requests go out without waiting for
// replies. Its menu exports, prints and previews the mirrored screen, and starts and
// stops the screen poll. The export's save dialog asks before an existing file is
// replaced (it was first written without that question, so a user lost a file unasked);
// a name typed without an ending takes ".bmp".
//
// The parameter tree holds one panel for its whole life and hands it the settings model
// (SetParamControl) before anything is sent. Opening (DoModal) announces the panel's
// handle in g_hVtBoardWnd, where the receive thread posts WM_LCD_NEWDATA; closing clears
// the mirrored image and that handle, empties the command queue under its lock, queues
// the unlock and sets g_WaveTransOver, so the queue holds only the unlock afterwards.
//
// A model index outside the 13 rows of the model tables shows a neutral panel (no logo,
// no texts).
//
// Threads: the user-interface thread only. The receive thread reaches the panel only
// through messages posted to its handle.
#pragma once

#include "panel/CLCDCtrl.h"
#include "platform/CString.h"
#include "platform/qt/CDialog.h"

#include <QPixmap>
#include <QTimer>

#include <array>
#include <cstdint>
#include <map>
#include <string>

class CParamControl;
class CResourceLibrary;
class QAbstractButton;
class QAction;
class QEvent;
class QLabel;
class QMenuBar;
class QPaintEvent;
struct CommandArgs;

class CVirtualKeyboardDlg : public CDialog {
    Q_OBJECT

public:
    static constexpr unsigned int IDT_SCREEN_POLL = 1;
    static constexpr unsigned int IDT_KEY_REPEAT = 2;
    static constexpr int kTickMs = 50;         // both timers at opening, ms
    static constexpr int kSlowScreenMs = 500;  // the screen poll after Start, ms
    static constexpr int kModelCount = 13;     // rows of the model tables
    static constexpr int kKnobCount = 12;      // knob buttons that repeat
    static constexpr int kLcdControlId = 1050; // the mirrored screen

    // parent: none when the parameter tree makes it.
    explicit CVirtualKeyboardDlg(QWidget* parent = nullptr);
    ~CVirtualKeyboardDlg() override;

    // The settings model whose command channel sends every command of the panel; not
    // owned. Until it is set the panel sends nothing.
    void SetParamControl(CParamControl* control) { m_pParamControl = control; }
    // The menu's texts; null keeps the program's own. Not owned; it must outlive the panel.
    void SetResources(const CResourceLibrary* resources);

    // Opens the panel and waits until it closes; returns the dialog's result.
    int DoModal();
    // The steps of opening (DoModal runs them before it shows the panel): model texts and
    // logo, g_hVtBoardWnd, g_bGetUI = 1, both timers at 50 ms.
    void OnInitDialog();

    // Presses the key of virtual key name (as "CT-RS-KEY") with the position that the key
    // table gives for it.
    void PressKey(const std::string& name);
    // Sends one key press of key position pos.
    void SendKey(int pos);
    // Prints the mirrored screen (the main frame's Print while the panel is closed prints
    // the cleared, black image).
    void PrintLCD() { m_LCD->Print(); }

    // A tick of timer id (IDT_SCREEN_POLL or IDT_KEY_REPEAT); the timers call it.
    void OnTimer(unsigned int id);
    // Commands of the panel's menu (ID_FILE_EXPORT, ID_FILE_PRINT, ...); false for an id
    // the panel does not take.
    bool OnCommand(unsigned int id);

    // The button of control id (a key, knob, decoration or inert button), or null.
    QAbstractButton* Button(int controlId) const;
    CLCDCtrl& LCD() const { return *m_LCD; }
    QLabel& ModelLogo() const { return *m_pLogo; }
    QLabel& BandwidthText() const { return *m_pBandwidth; }
    QLabel& SampleRateText() const { return *m_pSampleRate; }
    QMenuBar& MenuBar() const { return *m_pMenuBar; }
    bool IsTimerRunning(unsigned int id) const;

    unsigned int m_nScreenTimer = 0;           // IDT_SCREEN_POLL while it was last started, else 0
    unsigned int m_nRepeatTimer = 0;           // IDT_KEY_REPEAT while it was last started, else 0
    std::array<int, kKnobCount> m_bKnobHeld{}; // 1 while that knob button is held
    int m_bCapture = 0;                        // 1 while a knob button holds the mouse

    std::array<QPixmap, kModelCount> m_hModelLogo; // by model index
    std::array<CString, kModelCount> m_strBandwidth;
    std::array<CString, kModelCount> m_strSampleRate;

public slots:
    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                         std::intptr_t lParam) override;

private:
    void CreateControls();
    void CreateMenu();
    void FillModelTables();
    void ShowModel(int model);
    void OnKeyClicked(int controlId);
    void OnExportBmp();
    void OnScreenStart();
    void OnScreenStop();
    void StartTimer(unsigned int id, int periodMs);
    void UpdateMenuCmdUI();
    void OnDestroy();
    void Send(const CommandArgs& args);
    void OnKnobPressed(int knob);
    void OnKnobReleased();

    CParamControl* m_pParamControl = nullptr;
    const CResourceLibrary* m_pResources = nullptr;
    CLCDCtrl* m_LCD;
    QLabel* m_pLogo = nullptr;
    QLabel* m_pBandwidth = nullptr;
    QLabel* m_pSampleRate = nullptr;
    QMenuBar* m_pMenuBar = nullptr;
    std::map<int, QAbstractButton*> m_buttons; // by control id
    std::map<int, QAction*> m_actions;         // menu items by command id
    QTimer m_screenTimer;
    QTimer m_repeatTimer;
    QTimer m_idleTimer; // the idle update of the menu
    bool m_bClosing = false;
};
