// CReturnKeyFilter: discards the Return and Enter keys on a widget and the widgets inside
// it, so that Return cannot close or default-press the dialog they sit in. Only those
// widgets are filtered; nothing else in the program sees a change.
//
// User-interface thread only.
#pragma once

#include <QObject>

class QEvent;
class QWidget;

class CReturnKeyFilter : public QObject {
public:
    // Watches root and every widget inside it now, with one filter owned by root.
    static void Install(QWidget& root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CReturnKeyFilter(QWidget& owner);
};
