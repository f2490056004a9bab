// CReturnKeyFilter: discards the Return and Enter keys on the widgets it watches, so that
// Return cannot close or default-press the dialog they sit in. Only those widgets are
// filtered; nothing else in the program sees a change.
//
// User-interface thread only.
#pragma once

#include <QObject>

#include <initializer_list>

class QEvent;

class CReturnKeyFilter : public QObject {
public:
    // Watches each of targets with one filter owned by owner.
    static void Install(QObject& owner, std::initializer_list<QObject*> targets);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CReturnKeyFilter(QObject& owner) : QObject(&owner) {}
};
