/*
 * Carries a message in a QEvent whose type is requested from Qt on first use, once even when
 * several threads call together.
 */
#include "platform/qt/CWindowMessageEvent.h"

CWindowMessageEvent::CWindowMessageEvent(unsigned int message, std::uintptr_t wParam,
                                         std::intptr_t lParam)
    : QEvent(EventType()), m_nMessage(message), m_wParam(wParam), m_lParam(lParam) {}

QEvent::Type CWindowMessageEvent::EventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
