// Counts the events of one type that an object receives (through an event filter), for
// tests of what a change repaints or lays out again.
#pragma once

#include <QEvent>
#include <QObject>

class CEventCounter : public QObject {
public:
    CEventCounter(QObject& target, QEvent::Type type) : m_type(type) {
        target.installEventFilter(this);
    }
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        m_count += event->type() == m_type ? 1 : 0;
        return false;
    }

private:
    QEvent::Type m_type;
    int m_count = 0;
};
