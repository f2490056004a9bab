// What the setup panel and its pages share: text conversion between CString and the
// controls, their labels from the run's resources, writing a control without disturbing what is
// already there, and sending a text message to a window. User-interface thread only.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

#include <QString>

#include <cstdint>

class CResourceLibrary;
class QComboBox;
class QLineEdit;

QString ToQString(const CString& text);
CString FromQString(const QString& text);

// The run's text of control in dialog (ResourceIds), in the run's language.
QString DialogText(const CResourceLibrary& resources, int dialog, int control);

// The edit shows text; an edit that already shows it is left alone (the caret stays).
void ShowText(QLineEdit* edit, const CString& text);
// Text of the selected item, empty when none is selected.
CString SelectedItemText(const QComboBox* list);
// Selects the item whose whole text is text; leaves the selection when there is none.
// An editable list that has no such item shows the text in its edit.
void SelectText(QComboBox* list, const CString& text);
// Selects item index; an index outside the list selects nothing.
void SelectIndex(QComboBox* list, int index);

// Sends message to window with wParam and a pointer to text in lParam; the receiver's
// handler has run when it returns. A null or gone window receives nothing.
void SendText(HWND window, unsigned int message, std::uintptr_t wParam, const CString& text);
