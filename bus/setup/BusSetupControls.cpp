/*
 * Keeps the setup panel's CString fields and its Qt controls in step: text crosses between the two
 * as UTF-8, list items are chosen by text or by index, and changes go out as synchronous window
 * messages.
 */
#include "bus/setup/BusSetupControls.h"

#include "framework/resources/CResourceLibrary.h"
#include "platform/qt/CWindowRegistry.h"

#include <QComboBox>
#include <QLineEdit>

QString ToQString(const CString& text) {
    return QString::fromStdString(text.str());
}

CString FromQString(const QString& text) {
    return CString(text.toStdString());
}

QString DialogText(const CResourceLibrary& resources, int dialog, int control) {
    return ToQString(resources.DialogText(dialog, control));
}

void ShowText(QLineEdit* edit, const CString& text) {
    const QString shown = ToQString(text);
    // setText would put the caret at the end, and the edit handlers write back after each
    // keystroke.
    if (edit->text() != shown) {
        edit->setText(shown);
    }
}

CString SelectedItemText(const QComboBox* list) {
    const int index = list->currentIndex();
    return index < 0 ? CString() : FromQString(list->itemText(index));
}

void SelectText(QComboBox* list, const CString& text) {
    const int index = list->findText(ToQString(text), Qt::MatchExactly);
    if (index >= 0) {
        list->setCurrentIndex(index);
    } else if (list->isEditable()) {
        list->setEditText(ToQString(text));
    }
}

void SelectIndex(QComboBox* list, int index) {
    // A list of four accepts 0 to 3; an index of 4 becomes -1, Qt's value for no selection.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

void SendText(HWND window, unsigned int message, std::uintptr_t wParam, const CString& text) {
    if (window != nullptr) {
        // The message carries the address of the caller's own string, so a receiver must copy what
        // it wants to keep.
        CWindowRegistry::Instance().Send(window, message, wParam,
                                         reinterpret_cast<std::intptr_t>(&text));
    }
}
