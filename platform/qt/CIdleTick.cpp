#include "platform/qt/CIdleTick.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

// The timer is a child of the application, so it goes with it.
QTimer& Timer() {
    static QPointer<QTimer> timer;
    if (timer == nullptr) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(CIdleTick::kPeriodMs);
        timer->start();
    }
    return *timer;
}

} // namespace

void CIdleTick::Join(QObject& owner, std::function<void()> refresh) {
    QObject::connect(&Timer(), &QTimer::timeout, &owner, std::move(refresh));
}

void CIdleTick::Leave(QObject& owner) {
    QObject::disconnect(&Timer(), nullptr, &owner, nullptr);
}
