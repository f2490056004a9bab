/*
 * Window messages are dispatched first; QDialog handles whatever events remain.
 */
#include "platform/qt/CDialog.h"

CDialog::CDialog(QWidget* parent) : QDialog(parent), CMessageWindow(this) {}

bool CDialog::event(QEvent* event) {
    return DispatchWindowMessage(event) || QDialog::event(event);
}
