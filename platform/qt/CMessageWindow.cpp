/*
 * Keeps a widget's entry in the window registry for the object's lifetime, passes posted messages
 * to a virtual handler, and copies the title and top-level state to the registry when either
 * changes.
 */
#include "platform/qt/CMessageWindow.h"

#include "platform/qt/CWindowMessageEvent.h"
#include "platform/qt/CWindowRegistry.h"

#include <QString>
#include <QWidget>

CMessageWindow::CMessageWindow(QWidget* widget)
    : m_pWidget(widget), m_hWnd(CWindowRegistry::Instance().Register(widget)) {}

CMessageWindow::~CMessageWindow() {
    CWindowRegistry::Instance().Deregister(m_hWnd);
}

void CMessageWindow::SetWindowText(const CString& text) {
    m_pWidget->setWindowTitle(QString::fromStdString(text.str()));
    // Done here as well, because Qt's title event refreshes the registry only where the widget's
    // event() calls DispatchWindowMessage.
    UpdateWindowInfo();
}

void CMessageWindow::OnWindowMessage(unsigned int, std::uintptr_t, std::intptr_t) {}

bool CMessageWindow::DispatchWindowMessage(QEvent* event) {
    if (event->type() == CWindowMessageEvent::EventType()) {
        const auto* message = static_cast<CWindowMessageEvent*>(event);
        OnWindowMessage(message->Message(), message->WParam(), message->LParam());
        return true;
    }
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ParentChange) {
        UpdateWindowInfo();
    }
    // False even after a refresh, so that the Qt base still handles the title or parent change
    // itself.
    return false;
}

void CMessageWindow::UpdateWindowInfo() {
    CWindowRegistry::Instance().SetWindowInfo(m_hWnd, m_pWidget->windowTitle().toStdString(),
                                              m_pWidget->isWindow());
}
