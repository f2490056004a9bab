// CMessageWindow: gives a widget a window handle and lets it receive window messages.
// A QWidget subclass inherits it after its Qt base and passes itself:
//
//     class CMainFrame : public QMainWindow, public CMessageWindow {
//         CMainFrame() : CMessageWindow(this) {}
//         bool event(QEvent* e) override {
//             return DispatchWindowMessage(e) || QMainWindow::event(e);
//         }
//         void OnWindowMessage(unsigned int, std::uintptr_t, std::intptr_t) override;
//     };
//
// The handle is registered for the object's lifetime; messages posted to it from any
// thread arrive in OnWindowMessage on the user-interface thread, in posting order. A
// message posted while the window is being destroyed is dropped. Apart from the handle,
// which any thread may read, use it on the user-interface thread only.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

#include <cstdint>

class QEvent;
class QWidget;

class CMessageWindow {
public:
    // widget: the object itself, seen as its QWidget base (already constructed).
    explicit CMessageWindow(QWidget* widget);
    virtual ~CMessageWindow();

    CMessageWindow(const CMessageWindow&) = delete;
    CMessageWindow& operator=(const CMessageWindow&) = delete;

    // This window's handle; it stays the same for the object's whole life.
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Sets the widget's title (UTF-8) and the copy that FindWindow compares on any thread.
    void SetWindowText(const CString& text);

protected:
    // A message posted to this window. The default ignores it.
    virtual void OnWindowMessage(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam);

    // Call first from the widget's event() (or customEvent()). A window message goes to
    // OnWindowMessage and the result is true; any other event gives false and is left to
    // the Qt base. Title and parent changes that arrive through event() also refresh
    // the registry's copy of the title and of the top-level state.
    bool DispatchWindowMessage(QEvent* event);

private:
    void UpdateWindowInfo();

    QWidget* m_pWidget;
    HWND m_hWnd;
};
