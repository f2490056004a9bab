// Typing into the bus settings panel as the user does, for the bus window's tests.
// User-interface thread only.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QString>

// Types value into one of the panel's value edits after choosing unitText in its unit list.
inline void TypeWithUnit(QLineEdit* edit, QComboBox* unit, const char* value,
                         const char* unitText) {
    unit->setCurrentIndex(unit->findText(QString::fromUtf8(unitText)));
    emit unit->activated(unit->currentIndex());
    edit->setText(QString::fromUtf8(value));
    emit edit->textEdited(edit->text());
}
