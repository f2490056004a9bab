// CDialog: the base of the program's dialogs, a QDialog with a window handle that
// receives window messages (see CMessageWindow). User-interface thread only.
#pragma once

#include "platform/qt/CMessageWindow.h"

#include <QDialog>

class CDialog : public QDialog, public CMessageWindow {
    Q_OBJECT

public:
    explicit CDialog(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};
